#include "FileHistory.h"
#include "PolarFileReader.h"
#include "ReceiverLikeRecords.h"
#include "RecordStats.h"
#include "TestFiles.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// A file's history: the largest, median and 95th percentile range of each record, kept in a fixed
// number of buckets however long the file, built while the reader streams the file.
class TestFileHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stats_data();
    void stats();
    void reachIsThe95thPercentile_data();
    void reachIsThe95thPercentile();
    void statsAgainstSortedValues_data();
    void statsAgainstSortedValues();
    void bucketsMergeInPairs_data();
    void bucketsMergeInPairs();
    void builtInTheReadersPass();
};

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A record whose ranges are 1, 2, ... 360 scaled by `scale`, turned so that the order is mixed.
TFileRecord Ramp(double scale) {
    TFileRecord record;
    for (int i = 0; i < BearingCount; ++i)
        record.Ranges[std::size_t((i * 7) % BearingCount)] = scale * (i + 1);
    return record;
}
} // namespace

Q_DECLARE_METATYPE(TFileRecord)

void TestFileHistory::stats_data() {
    QTest::addColumn<TFileRecord>("record");
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("reach");

    QTest::newRow("uniform") << TTestFiles::uniform(42.5) << 42.5 << 42.5 << 42.5;
    // 1..360: the middle two are 180 and 181; 342 of the 360 (95 per cent) are at most 342.
    QTest::newRow("ramp") << Ramp(1.0) << 360.0 << 180.5 << 342.0;
    // One stray report far out moves the largest, not the median nor the reach.
    TFileRecord stray = TTestFiles::uniform(100.0);
    stray.Ranges[17] = 9000.0;
    QTest::newRow("one stray report") << stray << 9000.0 << 100.0 << 100.0;
    // NaNs take no part: 359 values of 10 and one NaN leave an odd count.
    TFileRecord holes = TTestFiles::uniform(10.0);
    holes.Ranges[0] = NaN;
    holes.Ranges[200] = 30.0;
    QTest::newRow("a NaN left out") << holes << 30.0 << 10.0 << 10.0;
    TFileRecord negative = TTestFiles::uniform(-5.0);
    QTest::newRow("negative ranges") << negative << -5.0 << -5.0 << -5.0;
    TFileRecord half = TTestFiles::uniform(1.0);
    for (int i = 0; i < BearingCount / 2; ++i)
        half.Ranges[std::size_t(i)] = 3.0;
    QTest::newRow("two halves") << half << 3.0 << 2.0 << 3.0;
    // The mean of two values near the largest double does not overflow.
    TFileRecord huge = TTestFiles::uniform(1.7e308);
    for (int i = 0; i < BearingCount / 2; ++i)
        huge.Ranges[std::size_t(i)] = 1.5e308;
    QTest::newRow("near the largest double") << huge << 1.7e308 << 1.6e308 << 1.7e308;
}

void TestFileHistory::stats() {
    QFETCH(TFileRecord, record);
    QFETCH(double, largest);
    QFETCH(double, median);
    QFETCH(double, reach);
    const TRecordStats stats = RecordStatsOf(record.Ranges.data());
    QCOMPARE(stats.Largest, largest);
    QCOMPARE(stats.Median, median);
    QCOMPARE(stats.Reach, reach);

    TFileRecord nothing = TTestFiles::uniform(NaN);
    const TRecordStats none = RecordStatsOf(nothing.Ranges.data());
    QVERIFY(std::isnan(none.Largest) && std::isnan(none.Median) && std::isnan(none.Reach));
}

void TestFileHistory::reachIsThe95thPercentile_data() {
    QTest::addColumn<TFileRecord>("record");
    QTest::addColumn<double>("reach");
    // 1..360: at least 95% of them (342) are at or below 342.
    QTest::newRow("ramp") << Ramp(1.0) << 342.0;
    // Up to 5% stray long reports leave the reach where the outline is; one more moves it.
    for (const int strays : {18, 19}) {
        TFileRecord record = TTestFiles::uniform(100.0);
        for (int i = 0; i < strays; ++i)
            record.Ranges[std::size_t(i * 19)] = 1000.0;
        QTest::newRow(qPrintable(QStringLiteral("%1 strays").arg(strays)))
            << record << (strays == 18 ? 100.0 : 1000.0);
    }
    // Twenty values and NaNs: the 19th of the twenty.
    TFileRecord sparse = TTestFiles::uniform(NaN);
    for (int i = 0; i < 20; ++i)
        sparse.Ranges[std::size_t(i * 17)] = 10.0 * (20 - i);
    QTest::newRow("twenty values") << sparse << 190.0;
    QTest::newRow("NaNs only") << TTestFiles::uniform(NaN) << NaN;
}

void TestFileHistory::reachIsThe95thPercentile() {
    QFETCH(TFileRecord, record);
    QFETCH(double, reach);
    const double one = RecordStatsOf(record.Ranges.data()).Reach;
    // The stream gives the same, also after a record that set its centre elsewhere.
    TRecordStatsStream stream;
    stream.next(TTestFiles::uniform(5.0).Ranges.data());
    const double streamed = stream.next(record.Ranges.data()).Reach;
    for (const double got : {one, streamed}) {
        if (std::isnan(reach))
            QVERIFY(std::isnan(got));
        else
            QCOMPARE(got, reach);
    }
}

namespace {
enum class TKind { Receiver, Zeros, Constant, Steps, OddValues, Huge, FewNumbers };

// Records as odd as a file can hold, `kind` by `kind`.
TFileRecord RecordOf(TKind kind, int r, std::mt19937 &random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double odd[] = {NaN,
                          Inf,
                          -Inf,
                          0.0,
                          -0.0,
                          std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::denorm_min(),
                          1e-300,
                          1.0,
                          100.0};
    TFileRecord record;
    for (int b = 0; b < BearingCount; ++b) {
        double &range = record.Ranges[std::size_t(b)];
        switch (kind) {
        case TKind::Receiver: // see TReceiverLikeRecords
        case TKind::Zeros:
            range = 0.0;
            break;
        case TKind::Constant:
            range = 42.0 + r;
            break;
        case TKind::Steps:
            // A few values in runs, so that many ties fall on the middle and the 95th.
            range = double((b * (r % 7 + 1) / 60) % 4) * 25.0;
            break;
        case TKind::OddValues:
            range = odd[std::size_t(random() % std::size(odd))];
            break;
        case TKind::Huge:
            range = std::numeric_limits<double>::max() * (0.5 + 0.5 * unit(random));
            break;
        case TKind::FewNumbers:
            // Almost all NaN: a handful of values, none at all every fifth record.
            range = b < r % 5 ? 1000.0 * unit(random) : NaN;
            break;
        }
    }
    return record;
}

// The percentile counted on the values sorted: the median between the two values whose ranks are
// nearest (count - 1) / 2, the others by nearest rank.
double SortedPercentile(const std::vector<double> &sorted, int percent) {
    if (percent != 50) // nearest rank
        return sorted[std::size_t((int(sorted.size()) * percent + 99) / 100 - 1)];
    const int scaled = (int(sorted.size()) - 1) * percent;
    const int rank = scaled / 100;
    const double weight = (scaled % 100) / 100.0;
    const double at = sorted[std::size_t(rank)];
    if (weight == 0.0 || at == sorted[std::size_t(rank + 1)])
        return at;
    return (1.0 - weight) * at + weight * sorted[std::size_t(rank + 1)];
}

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

Q_DECLARE_METATYPE(TKind)

void TestFileHistory::statsAgainstSortedValues_data() {
    QTest::addColumn<TKind>("kind");
    QTest::newRow("receiver-like: jitter, strays, empty bearings, outages") << TKind::Receiver;
    QTest::newRow("all zero") << TKind::Zeros;
    QTest::newRow("constant") << TKind::Constant;
    QTest::newRow("runs of a few values") << TKind::Steps;
    QTest::newRow("NaN, infinities, zeros of both signs, extremes") << TKind::OddValues;
    QTest::newRow("near the largest double") << TKind::Huge;
    QTest::newRow("a few values or none") << TKind::FewNumbers;
}

void TestFileHistory::statsAgainstSortedValues() {
    QFETCH(TKind, kind);
    std::mt19937 random(uint32_t(11 + int(kind)));
    TReceiverLikeRecords receiver;
    TRecordStatsStream stream;
    for (int r = 0; r < 2000; ++r) {
        const TFileRecord record =
            kind == TKind::Receiver ? receiver.next() : RecordOf(kind, r, random);
        std::vector<double> sorted;
        for (const double range : record.Ranges) {
            if (!std::isnan(range))
                sorted.push_back(range);
        }
        std::sort(sorted.begin(), sorted.end());
        TRecordStats expected{NaN, NaN, NaN};
        if (!sorted.empty())
            expected = {sorted.back(), SortedPercentile(sorted, 50), SortedPercentile(sorted, 95)};
        // One by one, and in a stream (which starts from the record before).
        const TRecordStats one = RecordStatsOf(record.Ranges.data());
        const TRecordStats streamed = stream.next(record.Ranges.data());
        for (const TRecordStats &got : {one, streamed}) {
            if (!Same(got.Largest, expected.Largest) || !Same(got.Median, expected.Median) ||
                !Same(got.Reach, expected.Reach))
                QFAIL(qPrintable(QStringLiteral("record %1: %2, %3, %4; expected %5, %6, %7")
                                     .arg(r)
                                     .arg(got.Largest)
                                     .arg(got.Median)
                                     .arg(got.Reach)
                                     .arg(expected.Largest)
                                     .arg(expected.Median)
                                     .arg(expected.Reach)));
        }
    }
}

void TestFileHistory::bucketsMergeInPairs_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perBucket");
    QTest::addColumn<int>("bucketCount");
    QTest::newRow("fewer records than buckets") << 8 << 5 << 1 << 5;
    QTest::newRow("exactly full") << 8 << 8 << 1 << 8;
    QTest::newRow("one more merges") << 8 << 9 << 2 << 5;
    QTest::newRow("many merges") << 8 << 1000 << 128 << 8;
    QTest::newRow("default capacity, a long file") << 4096 << 100000 << 32 << 3125;
}

void TestFileHistory::bucketsMergeInPairs() {
    QFETCH(int, capacity);
    QFETCH(int, records);
    QFETCH(int, perBucket);
    QFETCH(int, bucketCount);
    TFileHistory history(capacity);
    // Record r has largest r and median -r, so every bucket's bounds name its first and last.
    for (int r = 0; r < records; ++r)
        history.addStats({double(r), -double(r)});
    QCOMPARE(history.recordCount(), qint64(records));
    QCOMPARE(history.recordsPerBucket(), qint64(perBucket));
    QCOMPARE(int(history.buckets().size()), bucketCount);
    QVERIFY(int(history.buckets().capacity()) <= history.capacity());
    qint64 next = 0;
    for (const THistoryBucket &bucket : history.buckets()) {
        QCOMPARE(bucket.First, next);
        QVERIFY(bucket.Count >= 1 && bucket.Count <= perBucket);
        const double last = double(bucket.First + bucket.Count - 1);
        QCOMPARE(bucket.LargestLow, double(bucket.First));
        QCOMPARE(bucket.LargestHigh, last);
        QCOMPARE(bucket.MedianLow, -last);
        QCOMPARE(bucket.MedianHigh, -double(bucket.First));
        next += bucket.Count;
    }
    QCOMPARE(next, qint64(records));
    QCOMPARE(history.largestFinite(), double(records - 1));
}

void TestFileHistory::builtInTheReadersPass() {
    // More records than one read of the reader, so the history is fed in several pieces.
    std::vector<TFileRecord> written;
    for (int r = 0; r < 250; ++r) {
        TFileRecord record = TTestFiles::uniform(100.0 + r);
        record.Ranges[std::size_t(r % BearingCount)] = 1000.0 + r;
        written.push_back(record);
    }
    TTestFiles files;
    const QString path = files.write(QStringLiteral("history.bin"), written);
    TFileHistory history(16);
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(path, record, listing, {}, [&](const double *records, qsizetype count) {
        history.addRecords(records, count);
    });
    QCOMPARE(history.recordCount(), qint64(250));
    QCOMPARE(history.recordsPerBucket(), qint64(16));
    const THistoryBucket &last = history.buckets().back();
    QCOMPARE(last.First, qint64(240));
    QCOMPARE(last.Count, qint64(10));
    QCOMPARE(last.LargestLow, 1240.0);
    QCOMPARE(last.LargestHigh, 1249.0);
    QCOMPARE(last.MedianLow, 340.0);
    QCOMPARE(last.MedianHigh, 349.0);
}

QTEST_GUILESS_MAIN(TestFileHistory)
#include "tst_filehistory.moc"
