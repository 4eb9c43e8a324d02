#pragma once

#include "PolarRecord.h"

#include <vector>

// The largest finite range of `count` records laid out as in a file, starting from `start`:
// infinities and NaNs take no part.
double LargestFiniteRange(const double *records, qsizetype count, double start);

// The largest range of a loaded set that the plot is scaled to: the largest finite one, so that
// a file with an infinite range does not shrink every other file onto the centre. Far below
// every range for an empty set.
double SetMaxRange(const std::vector<TPolarRecord> &records);

inline constexpr double SetMaxRangeStart = -1000000000.0;
