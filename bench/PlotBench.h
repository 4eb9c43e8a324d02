#pragma once

class TBenchFiles;

// Drawing the plot of the eight one-record files into a fresh image of 500 × 500 and of
// 2000 × 2000 pixels, with the window's default options and with the most work per outline.
void MeasureDrawing(const TBenchFiles &files);
