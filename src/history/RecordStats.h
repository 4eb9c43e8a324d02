#pragma once

#include "PolarRecord.h"

// What one record says about the coverage over time: its largest range and its median range (the
// typical reach, which one stray report cannot move) and its reach, the 95th percentile of its
// ranges (the nearest rank: the smallest value that at least 95% of them do not exceed), which a
// few stray long reports cannot move either. NaNs take no part; a record of NaNs only gives NaN
// for all three.
struct TRecordStats {
    double Largest = 0.0;
    double Median = 0.0;
    double Reach = 0.0;
};

// The statistics of the 360 ranges at `ranges`. The median of the even count is the mean of the
// two middle values.
TRecordStats RecordStatsOf(const double *ranges);

// The same statistics for a sequence of records, faster where each record is like the one before
// (a coverage outline changes little from one snapshot to the next): one pass counts the values
// below the last median and keeps the few nearest on either side, which almost always hold the
// new median; the whole record is sorted only when they do not. Gives exactly what RecordStatsOf
// gives.
class TRecordStatsStream {
public:
    TRecordStats next(const double *ranges);

private:
    double FCentre = 0.0;
    bool FHaveCentre = false;
};
