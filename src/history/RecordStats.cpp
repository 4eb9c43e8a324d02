#include "RecordStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Independent lanes of the window's pass, so that its counts do not wait on each other.
constexpr int Lanes = 4;
constexpr int PerLane = BearingCount / Lanes;
// The window is kept to hold about this many values.
constexpr int WindowMost = 64;
constexpr int WindowLeast = 4;

} // namespace

TRecordStats RecordStatsOf(const double *ranges) {
    double values[BearingCount];
    int count = 0;
    double largest = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        values[count] = range;
        count += range == range ? 1 : 0; // a NaN is not kept
        largest = range > largest ? range : largest;
    }
    if (count == 0)
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double *middle = values + count / 2;
    std::nth_element(values, middle, values + count);
    double median = *middle;
    if (count % 2 == 0)
        median = 0.5 * (*std::max_element(values, middle) + median);
    return {largest, median};
}

TRecordStats TRecordStatsStream::next(const double *ranges) {
    double largest = -std::numeric_limits<double>::infinity();
    int nans = 0;
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        largest = range > largest ? range : largest;
        nans += range != range ? 1 : 0;
    }
    const int count = BearingCount - nans;
    if (count == 0)
        return {NaN, NaN};
    const int upper = count / 2; // the rank of the median, or of the upper middle value

    if (FHaveCentre) {
        const double low = FCentre - FHalfWidth;
        const double high = FCentre + FHalfWidth;
        double window[Lanes][PerLane + 1]; // one more: the last store of a full lane
        int inside[Lanes] = {};
        int below[Lanes] = {};
        for (int i = 0; i < BearingCount; i += Lanes) {
            for (int lane = 0; lane < Lanes; ++lane) {
                const double range = ranges[i + lane];
                window[lane][inside[lane]] = range;
                inside[lane] += (range >= low) & (range <= high);
                below[lane] += range < low ? 1 : 0;
            }
        }
        int belowCount = 0;
        int insideCount = 0;
        for (int lane = 0; lane < Lanes; ++lane) {
            belowCount += below[lane];
            insideCount += inside[lane];
        }
        // Both middle ranks inside the window: the median is found among its values alone.
        const int lowest = count % 2 == 0 ? upper - 1 : upper; // the lower middle rank
        if (belowCount <= lowest && upper < belowCount + insideCount) {
            double values[BearingCount];
            int gathered = 0;
            for (int lane = 0; lane < Lanes; ++lane) {
                std::copy_n(window[lane], inside[lane], values + gathered);
                gathered += inside[lane];
            }
            double *middle = values + (upper - belowCount);
            std::nth_element(values, middle, values + gathered);
            double median = *middle;
            if (count % 2 == 0)
                median = 0.5 * (*std::max_element(values, middle) + median);
            if (insideCount > WindowMost)
                FHalfWidth *= 0.5;
            else if (insideCount < WindowLeast)
                FHalfWidth *= 2.0;
            FCentre = median;
            return {largest, median};
        }
    }

    const TRecordStats stats = RecordStatsOf(ranges);
    const double spread = std::isfinite(largest) ? (largest - stats.Median) / 16.0 : 0.0;
    FHalfWidth = std::max({FHalfWidth * 2.0, spread, std::abs(stats.Median) * 1e-6,
                           std::numeric_limits<double>::min()});
    FCentre = stats.Median;
    FHaveCentre = std::isfinite(stats.Median) && std::isfinite(FHalfWidth);
    return stats;
}
