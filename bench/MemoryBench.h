#pragma once

class TBenchFiles;

// Peak resident memory of a fresh process that shows the window and loads the large file (and
// reloads it, as the drop-down lists do), against the file's size; an empty window for scale.
void MeasureMemory(const TBenchFiles &files);
