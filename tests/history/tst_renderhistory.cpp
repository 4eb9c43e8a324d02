// vireon-render's choices of what to draw of a file's records, and its history chart.

#include "BuildKind.h"
#include "ChildPeak.h"
#include "PictureFile.h"
#include "RenderRun.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {

using TRun = TRenderRun;

// Runs the built vireon-render executable, whose path comes from VIREON_RENDER, with the arguments
// in folder; every call passes FFiles.dir(), and all file names in the arguments are relative to
// it.
TRun Render(const QStringList &arguments, const QString &folder) {
    return RunRenderer(QStringLiteral(VIREON_RENDER), arguments, folder);
}

} // namespace

class TestRenderHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void choices_data();
    void choices();
    void chosenRecordIsDrawn();
    void historyChart_data();
    void historyChart();
    void chartMemoryDoesNotGrowWithRecords();
    void oneFileForPlotAndChartIsRefused_data();
    void oneFileForPlotAndChartIsRefused();
    void historyCsv();
    void csvMemoryDoesNotGrowWithRecords();

private:
    // Holds a.bin, b.bin and the pictures and numbers the renderer writes.
    TTestFiles FFiles;
};

// a.bin's records reach 50, 120 and 80, so its middle record is the largest; b.bin has one record,
// so the bound of 3 records in the error messages comes from a.bin.
void TestRenderHistory::initTestCase() {
    // Three records growing outwards, and a file of one.
    FFiles.write(QStringLiteral("a.bin"),
                 {TTestFiles::uniform(50), TTestFiles::uniform(120), TTestFiles::uniform(80)});
    FFiles.write(QStringLiteral("b.bin"), {TTestFiles::uniform(200)});
}

void TestRenderHistory::choices_data() {
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString outside =
        QStringLiteral("lies outside the files, which hold 3 record(s) at most");
    QTest::newRow("first record") << QStringList{"--record", "1"} << 0 << "";
    // Counting back, -3 of three records is the first.
    QTest::newRow("back from the last") << QStringList{"--record", "-3"} << 0 << "";
    QTest::newRow("envelope") << QStringList{"--envelope", "1:-1"} << 0 << "";
    // A change may run backwards, while an envelope of 3:1 is refused in a later row.
    QTest::newRow("change backwards") << QStringList{"--change", "3:1"} << 0 << "";
    // Status 2 is a refused command line; no picture may be written.
    QTest::newRow("record past the end") << QStringList{"--record", "4"} << 2
                                         << QStringLiteral("vireon-render: --record 4 ") + outside;
    const QString counting = QStringLiteral("; records count from 1 (-1 is the last)");
    // Record 0 adds the counting hint to the message, since records count from 1.
    QTest::newRow("record 0") << QStringList{"--record", "0"} << 2
                              << "--record 0 " + outside + counting;
    // -4 is one further back than a.bin's three records.
    QTest::newRow("too far back") << QStringList{"--record", "-4"} << 2 << "--record -4 " + outside;
    QTest::newRow("record not a number")
        << QStringList{"--record", "last"} << 2
        << "vireon-render: --record must be a whole number, not \"last\"";
    QTest::newRow("envelope past the end")
        << QStringList{"--envelope", "2:9"} << 2
        << "--envelope 2:9 " + outside + ", or A is after B" + counting;
    QTest::newRow("envelope reversed")
        << QStringList{"--envelope", "3:1"} << 2 << "or A is after B";
    QTest::newRow("change not a span")
        << QStringList{"--change", "1-3"} << 2
        << "vireon-render: --change must be a span A:B of record numbers, not \"1-3\"";
    QTest::newRow("two choices") << QStringList{"--record", "1", "--change", "1:2"} << 2
                                 << "--record, --envelope and --change exclude each other";
    // The most negative number has no positive counterpart to count back with.
    QTest::newRow("the most negative record")
        << QStringList{"--record", "-9223372036854775808"} << 2
        << "vireon-render: --record -9223372036854775808 " + outside;
    QTest::newRow("the most negative in a span")
        << QStringList{"--change", "-9223372036854775808:1"} << 2
        << "vireon-render: --change -9223372036854775808:1 " + outside;
    // The largest 64-bit value is refused as outside, like the most negative one above it.
    QTest::newRow("the most positive record")
        << QStringList{"--record", "9223372036854775807"} << 2
        << "vireon-render: --record 9223372036854775807 " + outside;
}

void TestRenderHistory::choices() {
    QFETCH(QStringList, choice);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString output = FFiles.path(QStringLiteral("out.png"));
    QFile::remove(output);
    const TRun run =
        Render(QStringList{"-o", "out.png"} + choice + QStringList{"a.bin", "b.bin"}, FFiles.dir());
    QCOMPARE(run.Status, status);
    // A successful run must print nothing to stderr.
    if (message.isEmpty())
        QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
    else
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
    // The picture exists exactly when the status is 0.
    QCOMPARE(QFile::exists(output), status == 0);
}

void TestRenderHistory::chosenRecordIsDrawn() {
    // Draws a.bin alone at 200 pixels with no legend and logs stderr on failure.
    const auto draw = [this](const QStringList &choice) {
        const TRun run = Render(QStringList{"-o", "pick.png", "--no-legend", "--size", "200"} +
                                    choice + QStringList{"a.bin"},
                                FFiles.dir());
        if (run.Status != 0)
            qWarning("%s", qPrintable(run.Err));
        return QImage(FFiles.path(QStringLiteral("pick.png")));
    };
    // With no choice the latest record, the one reaching 80, is drawn.
    const QImage latest = draw({});
    const QImage first = draw({"--record", "1"});
    // -3 of three records is record 1, so the two images must be identical.
    const QImage again = draw({"--record", "-3"});
    QVERIFY(!latest.isNull());
    QVERIFY(first != latest);
    QCOMPARE(again, first);
    // The envelope of all three is the middle record's circle, the largest.
    QVERIFY(draw({"--envelope", "1:3"}) != draw({"--record", "2"}));
    // A one-record envelope of record 2 must match record 2 in the region starting at row 40; the
    // rows above it are left out of the comparison.
    QCOMPARE(draw({"--envelope", "2:2"}).copy(0, 40, 200, 160),
             draw({"--record", "2"}).copy(0, 40, 200, 160));
}

void TestRenderHistory::historyChart_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << QStringLiteral("chart.png");
    QTest::newRow("svg") << QStringLiteral("chart.svg");
}

void TestRenderHistory::historyChart() {
    QFETCH(QString, name);
    QFile::remove(FFiles.path(name));
    // The chart alone: no plot is asked for.
    const TRun run = Render({"--history", name, "--size", "500", "a.bin", "b.bin"}, FFiles.dir());
    if (name.endsWith(QStringLiteral(".svg")) && !SvgAvailable()) {
        // A build without SVG says so and writes nothing.
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(QLatin1StringView(SvgNotAvailableMessage)), qPrintable(run.Err));
        QVERIFY(!QFile::exists(FFiles.path(name)));
        return;
    }
    QCOMPARE(run.Status, 0);
    const QByteArray bytes = FileContents(FFiles.path(name));
    // An SVG chart is checked only for its markup and for naming a.bin.
    if (name.endsWith(QStringLiteral(".svg"))) {
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("a.bin"));
        return;
    }
    const QImage chart = QImage::fromData(bytes);
    QCOMPARE(chart.size(), QSize(500, 300));
    // Both files' largest ranges are on it in their legend colours, blue and red.
    int blue = 0;
    int red = 0;
    // Counts pixels of exactly pure blue and pure red; more than 50 of each shows both files'
    // lines were drawn.
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            blue += chart.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
            red += chart.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        }
    }
    QVERIFY(blue > 50);
    QVERIFY(red > 50);
    // A .gif chart name is refused with status 2.
    const TRun bad = Render({"--history", "chart.gif", "a.bin"}, FFiles.dir());
    QCOMPARE(bad.Status, 2);
}

void TestRenderHistory::chartMemoryDoesNotGrowWithRecords() {
    // The chart of a 3-record file, then of half a million records (a sparse file: 2.9 GB
    // read, no disk used). Kept per record, even 16 bytes each would add 8 MB.
    const TRun few = Render({"--history", "few.png", "a.bin"}, FFiles.dir());
    QCOMPARE(few.Status, 0);
    // The largest peak of any ended child process; a negative value means the system does not
    // report it.
    const long fewPeak = LargestChildPeakKiB();
    if (fewPeak < 0)
        QSKIP("the system keeps no peak memory of ended processes");
    FFiles.writeSparse(QStringLiteral("long.bin"), 500000, TTestFiles::uniform(120));
    const TRun many = Render({"--history", "many.png", "long.bin"}, FFiles.dir());
    // The sparse file is removed as soon as the run ends.
    QFile::remove(FFiles.path(QStringLiteral("long.bin")));
    QCOMPARE(many.Status, 0);
    // Growth over the 3-record run; 4 × 1024 KiB is 4 MiB, half the 8 MB a 16-byte record would
    // add.
    const long grown = LargestChildPeakKiB() - fewPeak;
    QVERIFY2(grown < 4 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(grown)));
}

void TestRenderHistory::oneFileForPlotAndChartIsRefused_data() {
    QTest::addColumn<QString>("chart"); // the --history name, beside -o same.png
    QTest::addColumn<QString>("link");  // made a symbolic link to "same.png" first: "" none
    QTest::newRow("the same name") << "same.png"
                                   << "";
    QTest::newRow("the same file by another path") << "./sub/../same.png"
                                                   << "";
#ifndef Q_OS_WIN // where links are files of their own (.lnk)
    QTest::newRow("a link to it") << "link.png"
                                  << "link.png";
    QTest::newRow("a link to it in another folder") << "sub/link.png"
                                                    << "sub/link.png";
#endif
}

void TestRenderHistory::oneFileForPlotAndChartIsRefused() {
    QFETCH(QString, chart);
    QFETCH(QString, link);
    QVERIFY(QDir(FFiles.dir()).mkpath(QStringLiteral("sub")));
    // Each case runs once without a same.png and once with one already there.
    for (const bool exists : {false, true}) {
        const QString same = FFiles.path(QStringLiteral("same.png"));
        QFile::remove(same);
        const QByteArray old("an earlier picture");
        if (exists)
            FFiles.writeBytes(QStringLiteral("same.png"), old);
        if (!link.isEmpty()) {
            // A link from an earlier pass is removed before it is made again.
            QFile::remove(FFiles.path(link));
            // Dangling while the picture is not there yet: a write through it makes it.
            QVERIFY(QFile::link(same, FFiles.path(link)));
        }
        // Status 2 and the message must come before anything is written.
        const TRun run = Render({"-o", "same.png", "--history", chart, "a.bin"}, FFiles.dir());
        QCOMPARE(run.Status, 2);
        QVERIFY2(run.Err.contains(QStringLiteral("-o and --history name the same file")),
                 qPrintable(run.Err));
        // Nothing written: neither the chart nor the plot.
        QCOMPARE(QFileInfo::exists(same), exists);
        if (exists)
            QCOMPARE(FileContents(same), old);
        // The link must remain a link, not be replaced by a file.
        if (!link.isEmpty())
            QVERIFY(QFileInfo(FFiles.path(link)).isSymLink());
    }
    // Two files of their own are written both.
    QFile::remove(FFiles.path(QStringLiteral("same.png")));
    const TRun both =
        Render({"-o", "same.png", "--history", "sub/same.png", "a.bin"}, FFiles.dir());
    QCOMPARE(both.Status, 0);
    QVERIFY(QFileInfo::exists(FFiles.path(QStringLiteral("same.png"))));
    QVERIFY(QFileInfo::exists(FFiles.path(QStringLiteral("sub/same.png"))));
}

void TestRenderHistory::historyCsv() {
    const QString csv = FFiles.path(QStringLiteral("numbers.csv"));
    QFile::remove(csv);
    const TRun run = Render({"--history-csv", "numbers.csv", "--interval", "60", "a.bin", "b.bin"},
                            FFiles.dir());
    QCOMPARE(run.Status, 0);
    QVERIFY2(run.Err.isEmpty(), qPrintable(run.Err));
    const QList<QByteArray> lines = FileContents(csv).split('\n');
    // A header, three rows for a.bin's three records, and the empty piece after the last newline.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0].trimmed(), QByteArray("record,a.bin time,a.bin largest,a.bin reach,a.bin "
                                            "median,b.bin time,b.bin largest,b.bin reach,b.bin "
                                            "median"));
    // Three records of a.bin a minute apart, the last at the file's time; b.bin has one.
    const QList<QByteArray> second = lines[2].trimmed().split(',');
    QCOMPARE(second.size(), 9);
    QCOMPARE(second[0], QByteArray("2"));
    QCOMPARE(second.mid(2, 3), (QList<QByteArray>{"120", "120", "120"}));
    QVERIFY(second.mid(5).join(',') == ",,,");
    const QDateTime last = QFileInfo(FFiles.path(QStringLiteral("a.bin"))).lastModified();
    // The last record's time is a.bin's modification time in UTC, ISO format.
    QCOMPARE(QString::fromLatin1(lines[3].split(',')[1]), last.toUTC().toString(Qt::ISODate));
    // Record 2 is one interval, 60 seconds, before it.
    QCOMPARE(QString::fromLatin1(second[1]), last.addSecs(-60).toUTC().toString(Qt::ISODate));

    // An interval of 0 is refused as a usage error, status 2.
    const TRun bad = Render({"--history-csv", "x.csv", "--interval", "0", "a.bin"}, FFiles.dir());
    QCOMPARE(bad.Status, 2);
    QVERIFY2(bad.Err.contains(QStringLiteral("--interval must be")), qPrintable(bad.Err));
    // An input is never written over.
    const TRun over = Render({"--history-csv", "a.bin", "a.bin"}, FFiles.dir());
    // Writing the CSV over an input fails with status 1, not 2, and a.bin keeps the size of 3
    // records.
    QCOMPARE(over.Status, 1);
    QCOMPARE(FileContents(FFiles.path(QStringLiteral("a.bin"))).size(), 3 * RecordBytes);
}

void TestRenderHistory::csvMemoryDoesNotGrowWithRecords() {
    if (AddressSanitizerBuild())
        QSKIP("AddressSanitizer keeps what is freed in quarantine, hundreds of megabytes");
    // As for the chart: the numbers of 3 records, then of half a million (a sparse file).
    const TRun few = Render({"--history-csv", "few.csv", "a.bin"}, FFiles.dir());
    QCOMPARE(few.Status, 0);
    const long fewPeak = LargestChildPeakKiB();
    if (fewPeak < 0)
        QSKIP("the system keeps no peak memory of ended processes");
    FFiles.writeSparse(QStringLiteral("long.bin"), 500000, TTestFiles::uniform(120));
    const TRun many = Render({"--history-csv", "many.csv", "long.bin"}, FFiles.dir());
    QFile::remove(FFiles.path(QStringLiteral("long.bin")));
    QCOMPARE(many.Status, 0);
    const QByteArray numbers = FileContents(FFiles.path(QStringLiteral("many.csv")));
    // The last row is record 500000 with 120 for each column, each row ending in \r\n.
    QVERIFY(numbers.endsWith("500000,120,120,120\r\n"));
    QFile::remove(FFiles.path(QStringLiteral("many.csv")));
    const long grown = LargestChildPeakKiB() - fewPeak;
    // The same 4 MiB bound as for the chart, measured after the 500000-record run.
    QVERIFY2(grown < 4 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(grown)));
}

QTEST_GUILESS_MAIN(TestRenderHistory)
#include "tst_renderhistory.moc"
