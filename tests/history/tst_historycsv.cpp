// The History chart's numbers as CSV: the same numbers the chart holds, per record and file,
// with the estimated times when the interval is known.

#include "FileHistory.h"
#include "HistoryCsv.h"
#include "PictureFile.h"
#include "RecordClock.h"
#include "RenderRun.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// NaN and infinity are written into records and read back, to check how CSV cells carry them.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Receiver-like records: a drifting outline with a shadowed sector, now and then a stray long
// report, a record of NaNs and one with infinities.
std::vector<TFileRecord> Untidy(int count, double base) {
    std::vector<TFileRecord> records;
    for (int r = 0; r < count; ++r) {
        TFileRecord record;
        for (int b = 0; b < BearingCount; ++b)
            record.Ranges[std::size_t(b)] =
                b >= 200 && b < 240 ? 20.0 : base + 40.0 * std::sin((b + 3 * r) * 0.035) + 0.1 * r;
        // With r = 1 the stray lands at bearing 1 as 9001, the value checked at the end of
        // matchesTheChart. Record 5 also meets r % 4 == 1, but its NaN fill runs afterwards and
        // wipes that stray.
        if (r % 4 == 1)
            record.Ranges[std::size_t(r % BearingCount)] = 9000.0 + r;
        if (r == 5)
            record.Ranges.fill(NaN);
        if (r == 7)
            record.Ranges.fill(Inf);
        records.push_back(record);
    }
    return records;
}

// Inverts CsvNumber's spellings: an empty cell is NaN, "inf" and "-inf" are the infinities, and
// anything else is parsed as a double.
double Cell(const QByteArray &cell) {
    return cell.isEmpty() ? NaN : cell == "inf" ? Inf : cell == "-inf" ? -Inf : cell.toDouble();
}

// NaN never compares equal to itself, so two NaNs count as the same cell.
bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

class TestHistoryCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbersAndFields();
    void matchesTheChart_data();
    void matchesTheChart();
    void refusesAnInput();
};

void TestHistoryCsv::numbersAndFields() {
    QCOMPARE(CsvNumber(150.25), QByteArray("150.25"));
    // For 0.1 and 1.7e308 only the parsed value is compared, so the text need only round-trip, not
    // take a set form.
    QCOMPARE(CsvNumber(0.1).toDouble(), 0.1);
    QCOMPARE(CsvNumber(1.7e308).toDouble(), 1.7e308);
    QCOMPARE(CsvNumber(Inf), QByteArray("inf"));
    QCOMPARE(CsvNumber(-Inf), QByteArray("-inf"));
    QVERIFY(CsvNumber(NaN).isEmpty());
    QCOMPARE(CsvField(QStringLiteral("day.bin")), QByteArray("day.bin"));
    // A comma or a quote in a name makes the field quoted, with each inner quote doubled.
    QCOMPARE(CsvField(QStringLiteral("a,\"b\".bin")), QByteArray("\"a,\"\"b\"\".bin\""));
}

void TestHistoryCsv::matchesTheChart_data() {
    QTest::addColumn<qint64>("interval");
    // An interval of 0 writes no time column per file; 60 adds one.
    QTest::newRow("no times") << qint64(0);
    QTest::newRow("one a minute") << qint64(60);
}

void TestHistoryCsv::matchesTheChart() {
    QFETCH(qint64, interval);
    TTestFiles files;
    // 30 records against 10, so the second file's cells are blank from row 11 on.
    const std::vector<TFileRecord> day = Untidy(30, 150.0);
    const std::vector<TFileRecord> other = Untidy(10, 90.0);
    // The comma in the second name tests quoting in the header.
    const QStringList paths{files.write(QStringLiteral("day.bin"), day),
                            files.write(QStringLiteral("b,site.bin"), other)};
    // The chart's own numbers, built as the reload builds them.
    std::vector<TFileHistory> charted(2);
    charted[0].addRecords(day.front().Ranges.data(), qsizetype(day.size()));
    charted[1].addRecords(other.front().Ranges.data(), qsizetype(other.size()));

    const QString csv = files.path(QStringLiteral("numbers.csv"));
    WriteHistoryCsv(csv, paths, {}, interval);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 30 + 1); // the last line ends too
    QVERIFY(lines.last().isEmpty());
    const QByteArray header = lines.first().trimmed();
    const QByteArray timeA = interval ? "day.bin time," : "";
    const QByteArray timeB = interval ? "\"b,site.bin time\"," : "";
    QCOMPARE(header, "record," + timeA + "day.bin largest,day.bin reach,day.bin median," + timeB +
                         "\"b,site.bin largest\",\"b,site.bin reach\",\"b,site.bin median\"");
    // Cells per file are time, largest, reach and median, or only the last three without an
    // interval.
    const int perFile = interval ? 4 : 3;
    for (int r = 0; r < 30; ++r) {
        QList<QByteArray> cells = lines[r + 1].trimmed().split(',');
        QCOMPARE(cells.size(), 1 + 2 * perFile);
        // Record numbers in the first column count from 1.
        QCOMPARE(cells[0].toLongLong(), qint64(r + 1));
        for (int f = 0; f < 2; ++f) {
            const int at = 1 + f * perFile;
            const TFileHistory &history = charted[std::size_t(f)];
            if (r >= history.recordCount()) {
                for (int c = 0; c < perFile; ++c)
                    QVERIFY(cells[at + c].isEmpty());
                continue;
            }
            const THistoryBucket &bucket = history.buckets()[std::size_t(r)];
            // With only 30 records, each bucket holds one record, so each CSV row compares
            // one-to-one with a bucket.
            QCOMPARE(bucket.Count, qint64(1));
            int value = at;
            if (interval) {
                // The expected time is built from the record count, the file's modification time
                // and the interval, and is written in UTC as an ISO date.
                const TRecordClock clock{history.recordCount(), QFileInfo(paths[f]).lastModified(),
                                         interval};
                QCOMPARE(QString::fromLatin1(cells[at]),
                         clock.timeOf(r).toUTC().toString(Qt::ISODate));
                ++value;
            }
            QVERIFY(Same(Cell(cells[value]), bucket.LargestHigh));
            QVERIFY(Same(Cell(cells[value + 1]), bucket.ReachHigh));
            QVERIFY(Same(Cell(cells[value + 2]), bucket.MedianHigh));
        }
    }
    // The stray reports are the largest, not the reach.
    QCOMPARE(Cell(lines[2].split(',')[interval ? 2 : 1]), 9001.0);
    // The reach follows the outline, about 150 ± 40, far under the stray.
    QVERIFY(Cell(lines[2].split(',')[interval ? 3 : 2]) < 300.0);
}

// Writing the CSV over one of its own input files must throw TPictureError and leave that file
// byte for byte as it was.
void TestHistoryCsv::refusesAnInput() {
    TTestFiles files;
    const QString path = files.write(QStringLiteral("day.bin"), Untidy(3, 100.0));
    const QByteArray before = FileContents(path);
    QVERIFY_THROWS_EXCEPTION(TPictureError, WriteHistoryCsv(path, {path}, {}, 0));
    QCOMPARE(FileContents(path), before);
}

QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
