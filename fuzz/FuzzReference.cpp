/*
 * Works out from the raw file bytes what the fast reader and listing must produce: each double
 * read as little-endian bits, the count of whole records, the range extent by plain comparisons,
 * and "%.1f" text from snprintf. CheckListing ties these together: it compares every stored value
 * bit for bit and as text, and whole lines only at the first and last bearing of each record.
 */
#include "FuzzReference.h"

#include "DegreeSign.h"
#include "FuzzCheck.h"
#include "RawListing.h"
#include "ValueFormat.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {
// 1e308 in "%.1f" takes 309 digits, the point and one more.
constexpr int NumberBufferSize = 400;

} // namespace

QString ExpectedFixed1(double value, QChar decimalPoint) {
    char buffer[NumberBufferSize];
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f", value);
    FuzzCheck(length > 0 && length < NumberBufferSize, "snprintf");
    QString text = QString::fromLatin1(buffer, length);
    text.replace(u'.', decimalPoint);
    return text;
}

// On big-endian hosts the 64 bits are built byte by byte from offset 7 down, so the byte at offset
// 0 always ends up least significant.
double StoredValue(const std::uint8_t *data, qsizetype index) {
    const std::uint8_t *bytes = data + index * qsizetype(sizeof(double));
    quint64 bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, bytes, sizeof bits);
    } else {
        for (int byte = 7; byte >= 0; --byte)
            bits = bits << 8 | bytes[byte];
    }
    return std::bit_cast<double>(bits);
}

TExpectedRead ExpectedRead(const std::uint8_t *data, std::size_t size) {
    TExpectedRead expected;
    expected.Records = qsizetype(size) / RecordBytes;
    for (qsizetype r = 0; r < expected.Records; ++r) {
        for (int i = 0; i < BearingCount; ++i) {
            const double range = StoredValue(data, r * ValuesPerRecord + i);
            // With >= and <= an equal later value replaces an earlier one, so 0.0 followed by -0.0
            // leaves the extent at -0.0, which SameBits tells apart; a NaN fails both tests and
            // never enters the extent.
            if (expected.MinRange >= range)
                expected.MinRange = range;
            if (expected.MaxRange <= range)
                expected.MaxRange = range;
        }
    }
    return expected;
}

QString ExpectedLine(int bearing, double range, double aux, QChar decimalPoint) {
    char index[8];
    // "%.3d" pads the bearing to three digits: 7 gives "007".
    std::snprintf(index, sizeof index, "%.3d", bearing);
    return QString::fromLatin1(index) + DegreeSign + QStringLiteral("  ") +
           ExpectedFixed1(range, decimalPoint) + QStringLiteral("  ") +
           ExpectedFixed1(aux, decimalPoint);
}

bool SameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

void CheckListing(const TRawListing &listing, const std::uint8_t *data, std::size_t size) {
    const qsizetype records = qsizetype(size) / RecordBytes;
    FuzzCheck(listing.recordCount() == records, "records listed");
    FuzzCheck(listing.lineCount() == records * BearingCount, "lines listed");
    // Every value against printf without building a line for each, which would cost most of
    // the run; whole lines at both ends of every record.
    QString formatted;
    formatted.reserve(NumberBufferSize);
    char expected[NumberBufferSize];
    for (qsizetype r = 0; r < records; ++r) {
        const double *values = listing.recordValues(r);
        for (int k = 0; k < ValuesPerRecord; ++k) {
            FuzzCheck(SameBits(values[k], StoredValue(data, r * ValuesPerRecord + k)),
                      "listed values are the stored ones");
            formatted.resize(0); // keeps the room; clear() would give it back
            AppendFixed1(formatted, values[k], u'.');
            const int length = std::snprintf(expected, sizeof expected, "%.1f", values[k]);
            // Compares without allocating; QStrings are built only on a mismatch, for the failure
            // message.
            if (QStringView(formatted) != QLatin1StringView(expected, length))
                FuzzCheckEqual(formatted, QString::fromLatin1(expected, length), "value text");
        }
        for (const int i : {0, BearingCount - 1}) {
            // A record's second values follow its BearingCount ranges, so bearing i pairs
            // values[i] with values[BearingCount + i].
            FuzzCheckEqual(listing.lineText(r * BearingCount + i, u'.'),
                           ExpectedLine(i, values[i], values[BearingCount + i], u'.'), "line text");
        }
    }
}
