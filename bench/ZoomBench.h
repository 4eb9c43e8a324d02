#pragma once

class TBenchFiles;

// A zoom step of the plot on screen (drawn again, not re-read) against a reload of the files
// shown, in an offscreen window with the Polar Plot page shown: the eight one-record files and the
// 10,000-record file.
void MeasureZoom(const TBenchFiles &files);
