// Writes the seed corpus of the fuzz targets into the folder given: generated range files of
// every kind a reader meets, from plausible outlines to short files and values that printf
// and the extent treat specially. Nothing of it is kept in the source tree.

#include "PolarFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdio>
#include <limits>
#include <vector>

namespace {

using Records = std::vector<TFileRecord>;
using Limits = std::numeric_limits<double>;

// Every bearing gets the same range and the same second value, so the extent of a file made only
// of such records spans just these ranges.
TFileRecord Uniform(double range, double aux) {
    TFileRecord record;
    record.Ranges.fill(range);
    record.AuxValues.fill(aux);
    return record;
}

// Cycles `values` through the ranges and, shifted by one, the second values.
TFileRecord Cycling(const std::vector<double> &values) {
    TFileRecord record;
    for (std::size_t i = 0; i < std::size_t(BearingCount); ++i) {
        // `values` must hold at least one element; the modulo wraps it, so with 10 values bearing
        // 12 gets values[2] as its range and values[3] as its second value.
        record.Ranges[i] = values[i % values.size()];
        record.AuxValues[i] = values[(i + 1) % values.size()];
    }
    return record;
}

QByteArray Cut(const Records &records, qsizetype size) {
    QByteArray bytes = EncodePolarRecords(records);
    // resize truncates when `size` is below the encoding and pads with the filler byte when above,
    // so RecordBytes - 1 leaves a short record and RecordBytes + 1 one stray byte after a whole
    // one.
    bytes.resize(size, '\x5a');
    return bytes;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        // Returns 2 for a wrong call and 1 when the folder or a file cannot be made, so a script
        // can tell the two apart.
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder with any missing parents and also succeeds when the folder already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const TFileRecord coast = MakeSampleRecord(180, 60, 3, 20);
    const TFileRecord north = MakeSampleRecord(90, 30, 5, 0);
    // Both signs of NaN, both infinities, huge magnitudes, the smallest subnormal and both signed
    // zeros: values that the extent's comparisons and "%.1f" treat differently from ordinary
    // numbers.
    const std::vector<double> special{Limits::quiet_NaN(),
                                      -Limits::quiet_NaN(),
                                      Limits::infinity(),
                                      -Limits::infinity(),
                                      1e308,
                                      -1e308,
                                      Limits::max(),
                                      Limits::denorm_min(),
                                      -0.0,
                                      0.0};
    // Halves and the edges of exact arithmetic, where rounding to one decimal is easy to get wrong.
    const std::vector<double> rounding{0.05,
                                       0.15,
                                       0.25,
                                       -0.05,
                                       2.5e-1,
                                       1.45,
                                       9e14,
                                       9e14 - 0.05,
                                       4503599627370495.5,
                                       9007199254740993.0,
                                       1e15 + 0.5,
                                       1e16,
                                       123.44,
                                       -123.45,
                                       0.95,
                                       99.95};

    // The sizes run from zero bytes through less than one record, exactly one, and whole records
    // with a stray byte, so both the failing read and the successful read get seeds.
    const std::vector<std::pair<const char *, QByteArray>> seeds{
        {"empty", {}},
        {"one-byte", QByteArray(1, '\0')},
        {"one-short", Cut({coast}, RecordBytes - 1)},
        {"one-record", EncodePolarRecords({coast})},
        {"one-and-a-byte", Cut({coast}, RecordBytes + 1)},
        {"two-records", EncodePolarRecords({coast, north})},
        {"two-and-a-byte", Cut({north, coast}, 2 * RecordBytes + 1)},
        {"three-records", EncodePolarRecords({north, coast, north})},
        {"special-values", EncodePolarRecords({Cycling(special)})},
        {"rounding", EncodePolarRecords({Cycling(rounding), coast})},
        {"all-negative", EncodePolarRecords({Uniform(-4, -1), Uniform(-1e308, 0)})},
        {"above-a-million", EncodePolarRecords({Uniform(2e6, 1)})},
        {"zeros", EncodePolarRecords({Uniform(0.0, 0.0), Uniform(-0.0, -0.0)})},
        {"nan", EncodePolarRecords({Uniform(Limits::quiet_NaN(), Limits::quiet_NaN())})},
        {"infinite", EncodePolarRecords({Uniform(Limits::infinity(), -Limits::infinity())})},
    };
    for (const auto &[name, bytes] : seeds) {
        // Each seed's name becomes seed-NAME.bin; the names must differ, since a repeated one
        // would overwrite the earlier file.
        const QString path = folder.filePath(QStringLiteral("seed-%1.bin").arg(name));
        // Stops at the first file that cannot be written, and the files written before it stay in
        // the folder.
        if (!WriteBytesFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
