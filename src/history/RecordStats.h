#pragma once

#include "PolarRecord.h"

// What one record says about the coverage over time: its largest range, its median range (the
// typical reach, which one stray report cannot move) and its reach (the 95th percentile of its
// ranges: how far the coverage goes, without the few stray long reports). NaNs take no part; a
// record of NaNs only gives NaN for all three.
struct TRecordStats {
    double Largest = 0.0;
    double Median = 0.0;
    double Reach = 0.0;
};

// The statistics of the 360 ranges at `ranges`, exact. The median lies between the two values
// whose ranks are nearest it, counted from the lowest (rank 0) to the highest (rank n - 1), at
// rank (n - 1) / 2, so the median of an even count is the mean of the two middle values; the
// reach is the 95th percentile by nearest rank, the value of rank ceil(0.95 n) - 1. One vector pass
// gathers the values near each percentile (bracketed by a sorted sample of every eighth bearing)
// and a selection without branches on the values finds it among them; a record whose percentile
// falls outside its bracket takes a radix selection on the values' bits (eight bits a pass, so at
// most eight passes over at most 360 values). The cost is thus bounded whatever the values are:
// jitter, zeros, constants, NaNs, infinities, extremes.
TRecordStats RecordStatsOf(const double *ranges);

// The same statistics for a sequence of records, faster where a record is like the one before
// (the values near the last record's percentiles are the ones gathered; see RecordStats.cpp).
// Gives exactly what RecordStatsOf gives, and costs at most a little more where the records are
// all unlike.
class TRecordStatsStream {
public:
    TRecordStats next(const double *ranges);

private:
    TRecordStats FLast;
    bool FHaveLast = false;
    bool FMissed = false;
    double FMoves[2] = {0.01, 0.01}; // how far the median and the reach move, as a share
};
