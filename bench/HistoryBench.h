#pragma once

class TBenchFiles;

// The figures of a file's history: the reader and the window's reload with the history built,
// stepping to another record, and the envelope of a whole file.
void MeasureHistory(const TBenchFiles &files);
