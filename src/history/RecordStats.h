#pragma once

#include "PolarRecord.h"

// What one record says about the coverage over time: its largest range and its median range (the
// typical reach, which one stray report cannot move). NaNs take no part; a record of NaNs only
// gives NaN for both.
struct TRecordStats {
    double Largest = 0.0;
    double Median = 0.0;
};

// The statistics of the 360 ranges at `ranges`. The median of the even count is the mean of the
// two middle values.
TRecordStats RecordStatsOf(const double *ranges);
