#include "FileHistory.h"
#include "PolarFileReader.h"
#include "RecordStats.h"
#include "TestFiles.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

// A file's history: the largest and median range of each record, kept in a fixed number of
// buckets however long the file, built while the reader streams the file.
class TestFileHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stats_data();
    void stats();
    void reachIsThe95thPercentile_data();
    void reachIsThe95thPercentile();
    void streamGivesTheSameAsOneByOne_data();
    void streamGivesTheSameAsOneByOne();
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

    QTest::newRow("uniform") << TTestFiles::uniform(42.5) << 42.5 << 42.5;
    // 1..360: the middle two are 180 and 181.
    QTest::newRow("ramp") << Ramp(1.0) << 360.0 << 180.5;
    // One stray report far out moves the largest, not the median.
    TFileRecord stray = TTestFiles::uniform(100.0);
    stray.Ranges[17] = 9000.0;
    QTest::newRow("one stray report") << stray << 9000.0 << 100.0;
    // NaNs take no part: 359 values of 10 and one NaN leave an odd count.
    TFileRecord holes = TTestFiles::uniform(10.0);
    holes.Ranges[0] = NaN;
    holes.Ranges[200] = 30.0;
    QTest::newRow("a NaN left out") << holes << 30.0 << 10.0;
    TFileRecord negative = TTestFiles::uniform(-5.0);
    QTest::newRow("negative ranges") << negative << -5.0 << -5.0;
    TFileRecord half = TTestFiles::uniform(1.0);
    for (int i = 0; i < BearingCount / 2; ++i)
        half.Ranges[std::size_t(i)] = 3.0;
    QTest::newRow("two halves") << half << 3.0 << 2.0;
}

void TestFileHistory::stats() {
    QFETCH(TFileRecord, record);
    QFETCH(double, largest);
    QFETCH(double, median);
    const TRecordStats stats = RecordStatsOf(record.Ranges.data());
    QCOMPARE(stats.Largest, largest);
    QCOMPARE(stats.Median, median);

    TFileRecord nothing = TTestFiles::uniform(NaN);
    const TRecordStats none = RecordStatsOf(nothing.Ranges.data());
    QVERIFY(std::isnan(none.Largest) && std::isnan(none.Median));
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

void TestFileHistory::streamGivesTheSameAsOneByOne_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("slowly turning outline") << 0;
    QTest::newRow("random records") << 1;
    QTest::newRow("jumps, NaNs and ties") << 2;
    QTest::newRow("infinities in the middle") << 3;
}

void TestFileHistory::streamGivesTheSameAsOneByOne() {
    QFETCH(int, kind);
    std::mt19937 random(uint32_t(7 + kind));
    std::uniform_real_distribution<double> uniform(0.0, 300.0);
    TRecordStatsStream stream;
    for (int r = 0; r < 3000; ++r) {
        TFileRecord record;
        for (int b = 0; b < BearingCount; ++b) {
            double &range = record.Ranges[std::size_t(b)];
            switch (kind) {
            case 0:
                range = 150.0 + 60.0 * std::sin((b + 0.1 * r) * 0.0349);
                break;
            case 1:
                range = uniform(random);
                break;
            case 3:
                // As many infinite values on each side as make the middle pair -inf and +inf
                // now and then, a drifting outline between times.
                range = 150.0 + 60.0 * std::sin((b + 0.7 * r) * 0.0349);
                if (r % 5 == 0)
                    range = b < BearingCount / 2 ? -Inf : Inf;
                else if (b % 7 == r % 7)
                    range = b % 2 == 0 ? Inf : -Inf;
                break;
            default:
                // Runs of equal values that jump every 50 records, and NaNs coming and going.
                range = double((b / 30) * 10 + (r / 50) * 40 % 170);
                if ((b + r) % 97 == 0)
                    range = NaN;
                if (r % 211 == 0)
                    range = uniform(random);
                break;
            }
        }
        const TRecordStats expected = RecordStatsOf(record.Ranges.data());
        const TRecordStats got = stream.next(record.Ranges.data());
        QCOMPARE(got.Largest, expected.Largest);
        QVERIFY(got.Reach == expected.Reach ||
                (std::isnan(got.Reach) && std::isnan(expected.Reach)));
        if (got.Median != expected.Median &&
            !(std::isnan(got.Median) && std::isnan(expected.Median)))
            QFAIL(qPrintable(QStringLiteral("record %1: median %2, expected %3")
                                 .arg(r)
                                 .arg(got.Median)
                                 .arg(expected.Median)));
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
