#include "ReceiverLikeRecords.h"

#include "PolarFileWriter.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double DegreesToRadians = std::numbers::pi / 180.0;
// How much the outline grows and shrinks over the day (propagation is better at night).
constexpr double DailySwing = 0.15;
// Sectors where the ground or a building shadows the antenna, and what of the range is left.
struct TShadow {
    int First;
    int Last;
    double Left;
};
constexpr TShadow Shadows[] = {{40, 64, 0.3}, {200, 214, 0.45}};
constexpr double NaNShare = 0.001; // of the bearings: a value the receiver could not write
constexpr double StrayLeast = 3.0; // a stray long report, times the outline, at least ...
constexpr double StrayMost = 20.0; // ... and at most
constexpr qint64 OutageLeast = 5;  // records
constexpr qint64 OutageMost = 60;
constexpr qsizetype RecordsPerBlock = 1000;

// SplitMix64: small, fast and the same everywhere.
std::uint64_t NextBits(std::uint64_t &state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double ShadowOf(int bearing) {
    for (const TShadow &shadow : Shadows) {
        if (bearing >= shadow.First && bearing <= shadow.Last)
            return shadow.Left;
    }
    return 1.0;
}

} // namespace

TReceiverLikeRecords::TReceiverLikeRecords(const TReceiverLikeOptions &options)
    : FOptions(options)
    , FState(options.Seed) {
    // The site's outline: a few lobes of random size and turn, the same for every record.
    const double turn = 360.0 * uniform();
    const double first = 0.2 + 0.2 * uniform();
    const double second = 0.1 * uniform();
    for (int bearing = 0; bearing < BearingCount; ++bearing) {
        const double angle = (bearing + turn) * DegreesToRadians;
        FLobes[bearing] = 1.0 + first * std::sin(2 * angle) + second * std::sin(5 * angle);
    }
}

double TReceiverLikeRecords::uniform() {
    return double(NextBits(FState) >> 11) * 0x1.0p-53;
}

double TReceiverLikeRecords::normal() {
    // Box–Muller, one of the pair.
    const double u = 1.0 - uniform(); // (0, 1]
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * uniform());
}

TFileRecord TReceiverLikeRecords::next() {
    TFileRecord record;
    const qint64 index = FIndex++;
    if (FOutageLeft == 0 &&
        uniform() < FOptions.OutageShare * 2.0 / double(OutageLeast + OutageMost))
        FOutageLeft = OutageLeast + qint64(uniform() * double(OutageMost - OutageLeast));
    if (FOutageLeft > 0) {
        --FOutageLeft;
        return record; // nothing heard: all zero
    }
    const double day = 2.0 * std::numbers::pi * double(index) /
                       double(std::max<qint64>(1, FOptions.RecordsPerDay));
    const double swing = 1.0 + DailySwing * std::sin(day);
    for (int bearing = 0; bearing < BearingCount; ++bearing) {
        double range = FOptions.Base * swing * FLobes[bearing] * ShadowOf(bearing) *
                       (1.0 + FOptions.Jitter * normal());
        const double roll = uniform();
        if (roll < FOptions.EmptyShare)
            range = 0.0;
        else if (roll < FOptions.EmptyShare + NaNShare)
            range = std::numeric_limits<double>::quiet_NaN();
        else if (roll < FOptions.EmptyShare + NaNShare + FOptions.StrayShare)
            range *= StrayLeast + (StrayMost - StrayLeast) * uniform();
        // Ranges come in tenths, as a receiver reports them.
        record.Ranges[std::size_t(bearing)] = std::round(std::max(0.0, range) * 10.0) / 10.0;
        if (std::isnan(range))
            record.Ranges[std::size_t(bearing)] = range;
        record.AuxValues[std::size_t(bearing)] = std::round((-70.0 + 8.0 * normal()) * 10.0) / 10.0;
    }
    return record;
}

bool WriteReceiverLikeFile(const QString &path, qint64 records,
                           const TReceiverLikeOptions &options) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    TReceiverLikeRecords generator(options);
    std::vector<TFileRecord> block;
    for (qint64 done = 0; done < records;) {
        block.clear();
        const qint64 count = std::min<qint64>(RecordsPerBlock, records - done);
        for (qint64 i = 0; i < count; ++i)
            block.push_back(generator.next());
        const QByteArray bytes = EncodePolarRecords(block);
        if (file.write(bytes) != bytes.size())
            return false;
        done += count;
    }
    return file.flush();
}
