/*
 * Writes a file of 300 generated records once in initTestCase, then checks the record reader
 * against that in-memory copy, so initTestCase must run before recordByOffset, outsideTheFile and
 * envelopeOfSpans. The checks cover single records by offset, record counts of missing or non-file
 * paths, the per-bearing maximum and nearest-rank percentile over a span, and the gained, lost and
 * mean change between two bearing arrays. Spans outside the file and missing files must throw
 * TRangeFileError, and a progress callback returning false must end a read with TReadCancelled.
 * Other cases write their own files through FFiles: a sparse file of two million records and
 * untidy records with NaNs and infinities.
 */
#include "RangeChange.h"
#include "RangeFileError.h"
#include "RecordAccess.h"
#include "TestFiles.h"
#include "ViewChoice.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Reading chosen records by their offset: one record, the envelope of a span, and what changed
// from one record to another.
class TestRecordAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void recordByOffset();
    void outsideTheFile_data();
    void outsideTheFile();
    void envelopeOfSpans_data();
    void envelopeOfSpans();
    void envelopeCancelled();
    void change_data();
    void change();
    void endOfALargeSparseFile();
    void percentileEnvelope_data();
    void percentileEnvelope();
    void percentileEnvelopeCancelled();

private:
    // Writes the test files into its directory and builds paths there; FPath and every other file
    // of these cases live in it.
    TTestFiles FFiles;
    QString FPath;
    // The records written to FPath, index r holding Written(r); every read of that file is
    // compared against these.
    std::vector<TFileRecord> FWritten;
};

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Offsets 0..299 are valid in FPath, so 300 is the first offset outside the file.
constexpr qint64 RecordsWritten = 300;

// Record r: bearing b holds r + b / 1000, except that bearing r mod 360 reaches 500 + r.
TFileRecord Written(qint64 r) {
    TFileRecord record;
    for (int b = 0; b < BearingCount; ++b) {
        record.Ranges[std::size_t(b)] = double(r) + b / 1000.0;
        record.AuxValues[std::size_t(b)] = -double(r);
    }
    // The spike bearing follows the record: for r = 7, bearing 7 becomes 507 while the others stay
    // near 7, so any span's envelope has one spike per record in it and differs from each single
    // record.
    record.Ranges[std::size_t(r % BearingCount)] = 500.0 + double(r);
    return record;
}
} // namespace

// Lets TBearingValues be a QTest data column, as change_data needs.
Q_DECLARE_METATYPE(TBearingValues)

namespace {
// Untidy records as receivers write them: per bearing a drifting reach with noise, stray huge
// reports, NaN gaps, a bearing of NaNs only, one constant, one with infinities, negative ranges
// and zeros of both signs (which compare equal).
std::vector<TFileRecord> UntidyRecords(qint64 count) {
    // Fixed seed: every run writes the same records, so a failing bearing fails again on the next
    // run.
    std::mt19937 random(30);
    std::uniform_real_distribution<double> noise(-20.0, 20.0);
    std::uniform_int_distribution<int> chance(0, 99);
    std::vector<TFileRecord> records(static_cast<std::size_t>(count));
    for (qint64 r = 0; r < count; ++r) {
        TFileRecord &record = records[std::size_t(r)];
        for (int b = 0; b < BearingCount; ++b) {
            double range = 150.0 + 50.0 * std::sin(b * 0.05 + r * 0.01) + noise(random);
            const int roll = chance(random);
            // Rolls 0 and 1 (2 in 100) give a stray report and rolls 2 to 6 (5 in 100) a NaN; the
            // rest keep the drifting reach, which stays within 150 ± 50 ± 20, that is 80..220.
            if (roll < 2)
                range = 1.7e308; // a stray report
            else if (roll < 7)
                range = NaN;
            record.Ranges[std::size_t(b)] = range;
        }
        // Bearings 10 to 13 are overwritten after the random loop, so their values do not depend
        // on the rolls.
        record.Ranges[10] = NaN;
        record.Ranges[11] = 7.0;
        // Bearing 12 cycles through +inf, -inf and -r, so the percentile must order infinities and
        // negatives with the finite values.
        record.Ranges[12] = r % 3 == 0   ? std::numeric_limits<double>::infinity()
                            : r % 3 == 1 ? -std::numeric_limits<double>::infinity()
                                         : -double(r);
        // 0.0 and -0.0 compare equal, so the exact == check in percentileEnvelope passes whichever
        // sign comes back.
        record.Ranges[13] = r % 2 == 0 ? 0.0 : -0.0;
    }
    return records;
}

// The nearest-rank percentile of each bearing's finite-or-infinite values, from a sorted copy.
TBearingValues SortedPercentiles(const std::vector<TFileRecord> &records, qint64 first, qint64 last,
                                 double percentile) {
    // Zero-initialised, so a bearing with no non-NaN values keeps 0, as percentileEnvelope expects
    // of bearing 10.
    TBearingValues result{};
    for (int b = 0; b < BearingCount; ++b) {
        std::vector<double> values;
        for (qint64 r = first; r <= last; ++r) {
            const double range = records[std::size_t(r)].Ranges[std::size_t(b)];
            if (!std::isnan(range))
                values.push_back(range);
        }
        if (values.empty())
            continue;
        std::sort(values.begin(), values.end());
        // Zero-based rank ceil(p·n) − 1: for n = 10 and p = 0.5 it is 4, the fifth smallest. The
        // 1e-9 keeps a product meant to be a whole number but rounded just above it from moving
        // one rank up.
        const auto rank = std::size_t(std::ceil(percentile * double(values.size()) - 1e-9)) - 1;
        // The min keeps the index inside the vector.
        result[std::size_t(b)] = values[std::min(rank, values.size() - 1)];
    }
    return result;
}
} // namespace

void TestRecordAccess::initTestCase() {
    for (qint64 r = 0; r < RecordsWritten; ++r)
        FWritten.push_back(Written(r));
    FPath = FFiles.write(QStringLiteral("records.bin"), FWritten);
}

void TestRecordAccess::recordByOffset() {
    // A missing file and a directory both count as 0 records rather than throwing.
    QCOMPARE(RecordCountOf(FPath), RecordsWritten);
    QCOMPARE(RecordCountOf(FFiles.path(QStringLiteral("missing.bin"))), qint64(0));
    QCOMPARE(RecordCountOf(FFiles.dir()), qint64(0));
    // The first, second, an inner and the last offset.
    for (const qint64 r : {qint64(0), qint64(1), qint64(137), RecordsWritten - 1}) {
        TFileRecord record;
        ReadRecordAt(FPath, r, record);
        QCOMPARE(record.Ranges, FWritten[std::size_t(r)].Ranges);
        QCOMPARE(record.AuxValues, FWritten[std::size_t(r)].AuxValues);
    }
}

void TestRecordAccess::outsideTheFile_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::newRow("one past the end") << RecordsWritten << RecordsWritten;
    QTest::newRow("span running past the end") << RecordsWritten - 2 << RecordsWritten;
    QTest::newRow("negative") << qint64(-1) << qint64(3);
    QTest::newRow("reversed span") << qint64(5) << qint64(4);
}

void TestRecordAccess::outsideTheFile() {
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    TFileRecord record = Written(7);
    // Only the single-offset row also tries ReadRecordAt; spans test EnvelopeOf alone.
    if (first == last)
        QVERIFY_THROWS_EXCEPTION(TRangeFileError, ReadRecordAt(FPath, first, record));
    QVERIFY_THROWS_EXCEPTION(TRangeFileError, EnvelopeOf(FPath, first, last));
    // The record was preset to Written(7), so any partial write by the failed read would show
    // here.
    QCOMPARE(record.Ranges, Written(7).Ranges); // a failed read leaves the record alone
    QVERIFY_THROWS_EXCEPTION(TRangeFileError,
                             EnvelopeOf(FFiles.path(QStringLiteral("missing.bin")), 0, 0));
}

void TestRecordAccess::envelopeOfSpans_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::newRow("one record") << qint64(42) << qint64(42);
    QTest::newRow("a short span") << qint64(10) << qint64(20);
    QTest::newRow("more than one read") << qint64(3) << qint64(250);
    QTest::newRow("whole file") << qint64(0) << RecordsWritten - 1;
}

void TestRecordAccess::envelopeOfSpans() {
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    TBearingValues expected;
    // Every written range is at least 0 (r + b / 1000), so -1 is below all of them and the first
    // record replaces it.
    expected.fill(-1.0);
    for (qint64 r = first; r <= last; ++r) {
        for (std::size_t b = 0; b < expected.size(); ++b)
            expected[b] = std::max(expected[b], FWritten[std::size_t(r)].Ranges[b]);
    }
    // Exact comparison: the maximum is always one of the stored values, so no rounding can enter.
    QCOMPARE(EnvelopeOf(FPath, first, last), expected);
}

void TestRecordAccess::envelopeCancelled() {
    // A span long enough to report its progress; the first report stops it.
    std::vector<TFileRecord> many(2000, TTestFiles::uniform(1.0));
    const QString path = FFiles.write(QStringLiteral("many.bin"), many);
    int reports = 0;
    QVERIFY_THROWS_EXCEPTION(TReadCancelled, EnvelopeOf(path, 0, 1999, [&](qint64 bytes) {
                                 ++reports;
                                 // Any positive progress returns false; with the read stopping at
                                 // the first false, exactly one report arrives.
                                 return bytes <= 0;
                             }));
    QCOMPARE(reports, 1);
    // NaNs take no part; a bearing of NaNs only ends at 0.
    std::vector<TFileRecord> holes{TTestFiles::uniform(NaN), TTestFiles::uniform(NaN)};
    holes[1].Ranges[9] = 12.0;
    const TBearingValues envelope =
        EnvelopeOf(FFiles.write(QStringLiteral("holes.bin"), holes), 0, 1);
    QCOMPARE(envelope[9], 12.0);
    // Bearing 10 is NaN in both records, so its envelope ends at 0.
    QCOMPARE(envelope[10], 0.0);
}

void TestRecordAccess::change_data() {
    QTest::addColumn<TBearingValues>("from");
    QTest::addColumn<TBearingValues>("to");
    QTest::addColumn<int>("gained");
    QTest::addColumn<int>("lost");
    QTest::addColumn<double>("mean");

    TBearingValues flat;
    flat.fill(100.0);
    QTest::newRow("no change") << flat << flat << 0 << 0 << 0.0;
    TBearingValues some = flat;
    for (std::size_t b = 0; b < 90; ++b)
        some[b] = 136.0; // 90 bearings gain 36: a mean change of 9
    for (std::size_t b = 180; b < 200; ++b)
        some[b] = 82.0; // 20 bearings lose 18: a mean change of -1
    // (90 · 36 − 20 · 18) / 360 = 2880 / 360 = 8: the mean runs over all bearings, the unchanged
    // ones counting as 0.
    QTest::newRow("gains and losses") << flat << some << 90 << 20 << 8.0;
    TBearingValues unknown = flat;
    unknown[5] = NaN;
    unknown[6] = 460.0; // the only finite change, 360 spread over 359 bearings
    // The NaN bearing is neither gained nor lost and is left out of the mean's divisor.
    QTest::newRow("a NaN is no change") << flat << unknown << 1 << 0 << 360.0 / 359.0;
    // Each difference, and the sum, lies beyond the largest double; the mean of the halves not.
    constexpr double Largest = std::numeric_limits<double>::max();
    TBearingValues high;
    high.fill(1.7e308);
    TBearingValues low;
    low.fill(-1.7e308);
    TBearingValues mixed = high;
    for (std::size_t b = 0; b < 90; ++b)
        mixed[b] = -1.7e308;
    QTest::newRow("from 1.7e308 to -1.7e308: the largest loss there is")
        << high << low << 0 << 360 << -Largest;
    // 90 of 360 bearings change by −3.4e308: 90 · −3.4e308 / 360 = −0.85e308.
    QTest::newRow("a quarter from 1.7e308 to -1.7e308") << high << mixed << 0 << 90 << -0.85e308;
    TBearingValues half = high;
    std::fill(half.begin(), half.begin() + 180, 0.85e308);
    // 180 bearings change by −0.85e308: 180 · −0.85e308 / 360 = −0.425e308.
    QTest::newRow("half of them halved") << high << half << 0 << 180 << -0.425e308;
}

void TestRecordAccess::change() {
    QFETCH(TBearingValues, from);
    QFETCH(TBearingValues, to);
    QFETCH(int, gained);
    QFETCH(int, lost);
    QFETCH(double, mean);
    const TRangeChange change = ChangeBetween(from, to);
    QCOMPARE(change.Gained, gained);
    QCOMPARE(change.Lost, lost);
    // A tolerance of 1e-9 plus a relative 1e-12 of the mean, so values near 1e308 are compared by
    // relative error.
    QVERIFY2(std::abs(change.MeanChange - mean) <= 1e-9 + std::abs(mean) * 1e-12,
             qPrintable(QString::number(change.MeanChange)));
    QVERIFY(std::isfinite(change.MeanChange));
    // Backwards, gains are losses.
    const TRangeChange back = ChangeBetween(to, from);
    QCOMPARE(back.Gained, lost);
    QCOMPARE(back.Lost, gained);
}

void TestRecordAccess::endOfALargeSparseFile() {
    // About 11.5 GB of holes: only the records asked for are read.
    constexpr qint64 Records = 2000000;
    const TFileRecord last = Written(77);
    const QString path = FFiles.writeSparse(QStringLiteral("sparse.bin"), Records, last);
    QCOMPARE(RecordCountOf(path), Records);
    TFileRecord record;
    ReadRecordAt(path, Records - 1, record);
    QCOMPARE(record.Ranges, last.Ranges);
    ReadRecordAt(path, Records / 2, record);
    // The holes read as zeros, so a middle record equals uniform(0.0).
    QCOMPARE(record.Ranges, TTestFiles::uniform(0.0).Ranges);
    // The two records before the last are zeros and Written(77) is at least 77 on every bearing,
    // so the envelope is the last record.
    QCOMPARE(EnvelopeOf(path, Records - 3, Records - 1), last.Ranges);
    const TRangeChange change = ChangeBetween(TTestFiles::uniform(0.0).Ranges, last.Ranges);
    // Every bearing goes from 0 up to at least 77, so every bearing is gained.
    QCOMPARE(change.Gained, BearingCount);
    // Records is one past the last offset.
    QVERIFY_THROWS_EXCEPTION(TRangeFileError, ReadRecordAt(path, Records, record));
}

void TestRecordAccess::percentileEnvelope_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("held"); // records held whole; 0 for the passes in constant memory
    QTest::newRow("a day, held") << qint64(1440) << qint64(0) << qint64(1439)
                                 << PercentileHeldRecords;
    QTest::newRow("a day, in passes") << qint64(1440) << qint64(0) << qint64(1439) << qint64(0);
    QTest::newRow("a span inside, in passes")
        << qint64(1440) << qint64(100) << qint64(1200) << qint64(0);
    QTest::newRow("one record, in passes") << qint64(20) << qint64(7) << qint64(7) << qint64(0);
    // More candidates than are collected at once: the passes narrow them first.
    QTest::newRow("many records, in passes")
        << qint64(6000) << qint64(0) << qint64(5999) << qint64(0);
}

void TestRecordAccess::percentileEnvelope() {
    QFETCH(qint64, count);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, held);
    const std::vector<TFileRecord> records = UntidyRecords(count);
    const QString path = FFiles.write(
        QStringLiteral("untidy-%1.bin").arg(QString::fromLatin1(QTest::currentDataTag())), records);
    const TBearingValues expected = SortedPercentiles(records, first, last, EnvelopePercentile);
    const TBearingValues got =
        PercentileEnvelopeOf(path, first, last, EnvelopePercentile, {}, held);
    for (int b = 0; b < BearingCount; ++b) {
        const auto i = std::size_t(b);
        // Exact equality holds because nearest-rank returns a stored value.
        QVERIFY2(got[i] == expected[i],
                 qPrintable(
                     QStringLiteral("bearing %1: %2, not %3").arg(b).arg(got[i]).arg(expected[i])));
    }
    QCOMPARE(got[10], 0.0); // NaNs only
    QCOMPARE(got[11], 7.0);
    // The stray reports do not reach it, while they make the largest.
    if (last - first > 100) {
        QCOMPARE(EnvelopeOf(path, first, last)[0], 1.7e308);
        QVERIFY(got[0] < 300.0);
    }
}

void TestRecordAccess::percentileEnvelopeCancelled() {
    const QString path = FFiles.write(QStringLiteral("cancel-percentile.bin"), UntidyRecords(3000));
    qint64 told = 0;
    QVERIFY_THROWS_EXCEPTION(TReadCancelled, PercentileEnvelopeOf(
                                                 path, 0, 2999, EnvelopePercentile,
                                                 [&](qint64 bytes) {
                                                     told = bytes;
                                                     return false;
                                                 },
                                                 0));
    // The last progress report must be positive and no larger than the span's size in bytes.
    QVERIFY(told > 0 && told <= 3000 * RecordBytes);
    QVERIFY_THROWS_EXCEPTION(TRangeFileError,
                             PercentileEnvelopeOf(path, 0, 3000, EnvelopePercentile));
}

QTEST_GUILESS_MAIN(TestRecordAccess)
#include "tst_recordaccess.moc"
