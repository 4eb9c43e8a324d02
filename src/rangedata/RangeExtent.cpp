/*
 * Finds the plot's scale in two steps: first the largest finite range within one file's records,
 * then the largest of those per-file values across a loaded set.
 */
#include "RangeExtent.h"

#include <cmath>

double LargestFiniteRange(const double *records, qsizetype count, double start) {
    double largest = start;
    for (qsizetype r = 0; r < count; ++r) {
        const double *ranges = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i) {
            // Because the test is <=, an equal value replaces largest. NaNs and infinities fail
            // isfinite and never count.
            if (std::isfinite(ranges[i]) && largest <= ranges[i])
                largest = ranges[i];
        }
    }
    return largest;
}

double SetMaxRange(const std::vector<TPolarRecord> &records) {
    double largest = SetMaxRangeStart;
    for (const TPolarRecord &record : records) {
        if (largest <= record.MaxFiniteRange)
            largest = record.MaxFiniteRange;
    }
    return largest;
}
