#pragma once

class TBenchFiles;

// ReadPolarFile against a plain read() loop over the same bytes, from the page cache, timed in
// alternation in the same run.
void MeasureReading(const TBenchFiles &files);
