#pragma once

#include "RecordStats.h"

#include <QtGlobal>

#include <vector>

// One span of a file's records on the chart: the lowest and highest of their largest, median and
// reach ranges, and the sums of each over the records that have them (not NaN), for the mean.
struct THistoryBucket {
    qint64 First = 0; // index of its first record
    qint64 Count = 0;
    double LargestLow = 0.0;
    double LargestHigh = 0.0;
    double MedianLow = 0.0;
    double MedianHigh = 0.0;
    double ReachLow = 0.0;
    double ReachHigh = 0.0;
    double LargestSum = 0.0;
    double MedianSum = 0.0;
    double ReachSum = 0.0;
    qint64 Valued = 0; // the records whose statistics are not NaN

    // The mean of the statistic over the records that have it, NaN when none has.
    double largestMean() const { return meanOf(LargestSum); }
    double medianMean() const { return meanOf(MedianSum); }
    double reachMean() const { return meanOf(ReachSum); }

private:
    double meanOf(double sum) const;
};

// A file's history as the chart shows it, built while the file is read: a fixed number of buckets
// however many records the file has. While records come in, each bucket covers a power of two of
// them; once every bucket is used, neighbours are merged in pairs and each covers twice as many.
// A file of millions of records thus takes the same memory as one of ten.
class TFileHistory {
public:
    static constexpr int DefaultBucketCount = 4096;

    // `bucketCount` is rounded up to an even number of at least 2.
    explicit TFileHistory(int bucketCount = DefaultBucketCount);

    // Adds `count` records laid out as in a file (720 values each), in file order.
    void addRecords(const double *records, qsizetype count);
    void addStats(const TRecordStats &stats);

    qint64 recordCount() const { return FRecordCount; }
    qint64 recordsPerBucket() const { return FPerBucket; }
    int capacity() const { return FCapacity; }
    const std::vector<THistoryBucket> &buckets() const { return FBuckets; }

    // The largest finite value of any bucket (0 when there is none), for the chart's scale.
    double largestFinite() const;
    // The same without the largest ranges, for a chart that shows only the median and reach.
    double reachFinite() const;

private:
    void mergePairs();

    int FCapacity;
    qint64 FPerBucket = 1;
    qint64 FRecordCount = 0;
    std::vector<THistoryBucket> FBuckets;
    TRecordStatsStream FStats;
};
