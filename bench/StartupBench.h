#pragma once

class TBenchFiles;

// Start-up: from before the process is created to the first paint of the plot of one sample
// file, with the program's own construction (QApplication, settings, window, show, event loop).
void MeasureStartUp(const TBenchFiles &files);
