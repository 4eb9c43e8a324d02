#pragma once

#include "FileCheck.h"

#include <QString>

#include <array>
#include <cstddef>

// One range file is a plain sequence of records, each 720 little-endian doubles: the range at every
// whole degree of bearing (0 = north, clockwise) followed by a second value per degree.
inline constexpr int BearingCount = 360;
inline constexpr int ValuesPerRecord = 2 * BearingCount;
inline constexpr qsizetype RecordBytes = ValuesPerRecord * qsizetype(sizeof(double)); // 5760

// Extent start values: they make the extent one-sided (all-negative ranges keep a largest of 0.0).
inline constexpr double MinRangeStart = 1000000.0;
inline constexpr double MaxRangeStart = 0.0;

using TBearingValues = std::array<double, BearingCount>;

struct TFileRecord {
    TBearingValues Ranges{};
    TBearingValues AuxValues{};
};
static_assert(sizeof(TFileRecord) == RecordBytes);

// One loaded range file. A new record is all zero with an empty name.
struct TPolarRecord {
    QString FileName;
    TFileRecord Latest{};     // the last record of the file
    TBearingValues Plotted{}; // blocked ranges, written by the trace
    double MinRange = 0.0;    // over all records of the file
    double MaxRange = 0.0;
    double MaxFiniteRange = 0.0; // MaxRange, or the largest range short of it when that is +inf
    TNameState NameState = TNameState::Regular; // Missing or NotAFile when the name was skipped
};
