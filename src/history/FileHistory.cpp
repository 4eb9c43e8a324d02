/*
 * Folds a file's records, in order, into a bounded list of buckets for the chart. addRecords turns
 * each record into statistics through FStats and hands them to addStats, which makes a one-record
 * bucket and joins it into the last bucket while that one holds fewer than FPerBucket records, or
 * else appends it. When the list is full, mergePairs halves it and doubles FPerBucket, so the list
 * never grows past FCapacity. Join keeps the lows, highs and sums, and largestFinite and
 * reachFinite scan the highs for the chart's scale.
 */
#include "FileHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// fmin and fmax pass a NaN over, so a record of NaNs leaves the bucket as it was.
void Join(THistoryBucket &into, const THistoryBucket &from) {
    into.LargestLow = std::fmin(into.LargestLow, from.LargestLow);
    into.LargestHigh = std::fmax(into.LargestHigh, from.LargestHigh);
    into.MedianLow = std::fmin(into.MedianLow, from.MedianLow);
    into.MedianHigh = std::fmax(into.MedianHigh, from.MedianHigh);
    into.ReachLow = std::fmin(into.ReachLow, from.ReachLow);
    into.ReachHigh = std::fmax(into.ReachHigh, from.ReachHigh);
    into.LargestSum += from.LargestSum;
    into.MedianSum += from.MedianSum;
    into.ReachSum += from.ReachSum;
    into.Valued += from.Valued;
    into.Count += from.Count;
}

// Only the high ends are scanned, because the scale is fixed by its top. Without the largest
// ranges, 0.0 stands in for LargestHigh and can never beat `largest`, which starts at 0. Negative,
// infinite and NaN values are skipped, so the result is never below 0.
double LargestFiniteOf(const std::vector<THistoryBucket> &buckets, bool withLargest) {
    double largest = 0.0;
    for (const THistoryBucket &bucket : buckets) {
        for (const double value :
             {withLargest ? bucket.LargestHigh : 0.0, bucket.MedianHigh, bucket.ReachHigh}) {
            if (std::isfinite(value) && value > largest)
                largest = value;
        }
    }
    return largest;
}

} // namespace

double THistoryBucket::meanOf(double sum) const {
    // A bucket whose records were all NaN has Valued 0, so its mean is NaN rather than a division
    // by zero.
    return Valued > 0 ? sum / double(Valued) : std::numeric_limits<double>::quiet_NaN();
}

TFileHistory::TFileHistory(int bucketCount)
    : FCapacity(std::max(2, bucketCount + bucketCount % 2)) {
    // Buckets are merged before one is pushed past FCapacity, so this reservation is never
    // outgrown.
    FBuckets.reserve(std::size_t(FCapacity));
}

void TFileHistory::addRecords(const double *records, qsizetype count) {
    // Each record is ValuesPerRecord doubles after the previous one, and records reach FStats one
    // at a time in file order.
    for (qsizetype r = 0; r < count; ++r)
        addStats(FStats.next(records + r * ValuesPerRecord));
}

void TFileHistory::addStats(const TRecordStats &stats) {
    THistoryBucket one;
    // `First` is taken before the count is raised, so the first record has index 0.
    one.First = FRecordCount;
    one.Count = 1;
    one.LargestLow = one.LargestHigh = stats.Largest;
    one.MedianLow = one.MedianHigh = stats.Median;
    one.ReachLow = one.ReachHigh = stats.Reach;
    // A record of NaNs only has NaN for all three; it adds nothing to the sums.
    if (!std::isnan(stats.Median)) {
        one.LargestSum = stats.Largest;
        one.MedianSum = stats.Median;
        one.ReachSum = stats.Reach;
        one.Valued = 1;
    }
    ++FRecordCount;
    // This is the usual case: the last bucket still has room for one more record.
    if (!FBuckets.empty() && FBuckets.back().Count < FPerBucket) {
        Join(FBuckets.back(), one);
        return;
    }
    if (int(FBuckets.size()) == FCapacity)
        mergePairs();
    // After a merge the last bucket is exactly full, so this pushes a new bucket.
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
        // Merging in place works because slot i is written only after slots 2i and 2i+1 have been
        // read, and every later read lies above i.
        FBuckets[i] = merged;
    }
    FBuckets.resize(half);
    FPerBucket *= 2;
}

double TFileHistory::largestFinite() const {
    return LargestFiniteOf(FBuckets, true);
}

double TFileHistory::reachFinite() const {
    return LargestFiniteOf(FBuckets, false);
}
