#pragma once

class TBenchFiles;

// The reload of an offscreen main window, with the Raw Data page shown: the large file against a
// plain read of the same bytes in the same run, and eight one-record files. Then formatting one
// screenful of the large file's Raw Data lines at its start, middle and end.
void MeasureReload(const TBenchFiles &files);
