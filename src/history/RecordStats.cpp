#include "RecordStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
