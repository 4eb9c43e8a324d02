#pragma once

#include "PolarRecord.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>

class TRawListing;

// What reading a range file must give, worked out the slow, plain way from the file's bytes, for
// the fuzz targets to hold the fast code to.
struct TExpectedRead {
    qsizetype Records = 0; // whole records in the file
    double MinRange = MinRangeStart;
    double MaxRange = MaxRangeStart;
};

TExpectedRead ExpectedRead(const std::uint8_t *data, std::size_t size);

// Value `index` of the file: a little-endian double.
double StoredValue(const std::uint8_t *data, qsizetype index);

// printf's "%.1f", with `decimalPoint` in place of '.'.
QString ExpectedFixed1(double value, QChar decimalPoint);

// printf's "%.3d%s  %.1f  %.1f" from bearing, degree sign, range and second value.
QString ExpectedLine(int bearing, double range, double aux, QChar decimalPoint);

// Equal down to the sign of a zero and the payload of a NaN.
bool SameBits(double a, double b);

// Every value and every line of `listing` against the file's bytes.
void CheckListing(const TRawListing &listing, const std::uint8_t *data, std::size_t size);
