#include "FileHistory.h"

#include <algorithm>
#include <cmath>

namespace {

// fmin and fmax pass a NaN over, so a record of NaNs leaves the bucket as it was.
void Join(THistoryBucket &into, const THistoryBucket &from) {
    into.LargestLow = std::fmin(into.LargestLow, from.LargestLow);
    into.LargestHigh = std::fmax(into.LargestHigh, from.LargestHigh);
    into.MedianLow = std::fmin(into.MedianLow, from.MedianLow);
    into.MedianHigh = std::fmax(into.MedianHigh, from.MedianHigh);
    into.Count += from.Count;
}

} // namespace

TFileHistory::TFileHistory(int bucketCount)
    : FCapacity(std::max(2, bucketCount + bucketCount % 2)) {
    FBuckets.reserve(std::size_t(FCapacity));
}

void TFileHistory::addRecords(const double *records, qsizetype count) {
    for (qsizetype r = 0; r < count; ++r)
        addStats(FStats.next(records + r * ValuesPerRecord));
}

void TFileHistory::addStats(const TRecordStats &stats) {
    const THistoryBucket one{FRecordCount, 1,           stats.Largest, stats.Largest,
                             stats.Median, stats.Median};
    ++FRecordCount;
    if (!FBuckets.empty() && FBuckets.back().Count < FPerBucket) {
        Join(FBuckets.back(), one);
        return;
    }
    if (int(FBuckets.size()) == FCapacity)
        mergePairs();
    if (!FBuckets.empty() && FBuckets.back().Count < FPerBucket)
        Join(FBuckets.back(), one);
    else
        FBuckets.push_back(one);
}

void TFileHistory::mergePairs() {
    // Every bucket is full here, so the pairs are whole and the merged ones full again.
    const std::size_t half = FBuckets.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        THistoryBucket merged = FBuckets[2 * i];
        Join(merged, FBuckets[2 * i + 1]);
        FBuckets[i] = merged;
    }
    FBuckets.resize(half);
    FPerBucket *= 2;
}

double TFileHistory::largestFinite() const {
    double largest = 0.0;
    for (const THistoryBucket &bucket : FBuckets) {
        for (const double value : {bucket.LargestHigh, bucket.MedianHigh}) {
            if (std::isfinite(value) && value > largest)
                largest = value;
        }
    }
    return largest;
}
