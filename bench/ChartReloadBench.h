#pragma once

class TBenchFiles;

// The reload of receiver-like and smooth files with the Polar Plot page shown (no History chart
// built) and with the History page shown (the chart built in the same pass), and the first
// reload of each, against a plain read() loop, in processor time of the whole process.
void MeasureChartReload(const TBenchFiles &files);
