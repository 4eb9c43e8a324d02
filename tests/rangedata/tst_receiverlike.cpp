/*
 * Checks the seeded generator of receiver-like range records: that a seed fixes its output byte
 * for byte, and that a long run at default options shows each kind of untidiness in bounded
 * proportions. Generated builds a fresh generator for every call, so two calls with one seed start
 * from the same state. The second test treats 1440 records as a day, passes each record through
 * RecordStatsOf and counts oddities per bearing, leaving out records that count as outages.
 */
#include "ReceiverLikeRecords.h"
#include "RecordStats.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

// The receiver-like records of the benchmark and the tests: repeatable from a seed, and as untidy
// as a receiver's file (jitter, drift, shadows, strays, empty bearings, NaNs, outages).
class TestReceiverLike : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameSeedSameRecords();
    void untidyAsAReceiver();
};

namespace {
std::vector<TFileRecord> Generated(std::uint64_t seed, int count) {
    TReceiverLikeOptions options;
    options.Seed = seed;
    TReceiverLikeRecords generator(options);
    std::vector<TFileRecord> records;
    for (int r = 0; r < count; ++r)
        records.push_back(generator.next());
    return records;
}

// Compares the whole records as bytes, padding included, so equal seeds must fill every byte
// alike; NaN ranges match here, where == on the doubles would fail.
bool SameBytes(const TFileRecord &a, const TFileRecord &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

void TestReceiverLike::sameSeedSameRecords() {
    const auto first = Generated(7, 50);
    const auto again = Generated(7, 50);
    const auto other = Generated(8, 50);
    for (std::size_t r = 0; r < first.size(); ++r)
        QVERIFY(SameBytes(first[r], again[r]));
    // Only the first records are compared across seeds: one difference is enough to show that the
    // seed reaches the output.
    QVERIFY(!SameBytes(first[0], other[0]));
}

void TestReceiverLike::untidyAsAReceiver() {
    constexpr int Day = 1440;
    // 2 × 1440 = 2880 records; record Day / 4 = 360 and 3 * Day / 4 = 1080 fall a quarter and
    // three quarters of the way through the first day.
    const auto records = Generated(1, 2 * Day);
    int outages = 0;
    int zeros = 0;
    int nans = 0;
    int strays = 0;
    int jittered = 0;
    int shadowed = 0;
    double noon = 0.0; // the median at the day's peak and trough
    double night = 0.0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const TFileRecord &record = records[r];
        const TRecordStats stats = RecordStatsOf(record.Ranges.data());
        // A record whose largest range is 0 counts as an outage and is kept out of every other
        // tally, the bearings total below included.
        if (stats.Largest == 0.0) {
            ++outages;
            continue;
        }
        if (r == Day / 4)
            noon = stats.Median;
        if (r == 3 * Day / 4)
            night = stats.Median;
        for (int b = 0; b < BearingCount; ++b) {
            const double range = record.Ranges[std::size_t(b)];
            zeros += range == 0.0 ? 1 : 0;
            nans += std::isnan(range) ? 1 : 0;
            strays += range > 2.5 * stats.Reach ? 1 : 0;
            // Shadows are nonzero ranges on bearings 40 to 64 below half the record's median; a
            // NaN fails both comparisons, so it is never counted as one.
            shadowed += b >= 40 && b <= 64 && range > 0.0 && range < 0.5 * stats.Median ? 1 : 0;
        }
        // A change at bearing 10 from one record to the next stands for jitter; over 2880 records
        // more than 2592 must differ from the one before.
        if (r > 0 && records[r - 1].Ranges[10] != record.Ranges[10])
            ++jittered;
    }
    QVERIFY2(outages > 10 && outages < 200, qPrintable(QString::number(outages)));
    const int bearings = (int(records.size()) - outages) * BearingCount;
    // Bounds are shares of the bearings in records that are not outages: zeros between 1% and 4%,
    // NaNs under 0.5%, strays between 0.1% and 1%.
    QVERIFY(zeros > bearings / 100 && zeros < bearings / 25);
    QVERIFY(nans > 0 && nans < bearings / 200);
    QVERIFY(strays > bearings / 1000 && strays < bearings / 100);
    // On average more than 20 of the 25 bearings from 40 to 64 must be shadowed in each record
    // that is not an outage.
    QVERIFY(shadowed > (int(records.size()) - outages) * 20);
    QVERIFY(jittered > int(records.size()) * 9 / 10);
    // The day's drift: the coverage grows and shrinks by about a sixth.
    QVERIFY2(noon > 1.2 * night, qPrintable(QStringLiteral("%1 %2").arg(noon).arg(night)));
}

QTEST_GUILESS_MAIN(TestReceiverLike)
#include "tst_receiverlike.moc"
