#pragma once

class TBenchFiles;

// Following files: the time from a write to a listed file until the new plot is painted, the
// settling time included, for the bundled samples and for the large file; and the reloads that a
// burst of writes costs.
void MeasureFollow(const TBenchFiles &files);
