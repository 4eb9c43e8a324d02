#include "ChangeFill.h"
#include "Legend.h"
#include "PolarPlot.h"
#include "RangeExtent.h"
#include "TestFiles.h"
#include "ViewChoice.h"
#include "ViewScene.h"

#include <QTest>

#include <vector>

// What the plot draws of a file set for each choice: the records it reads, the line that states
// it, and the change's fills; the latest record leaves everything as the plot has always been.
class TestViewScene : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statements_data();
    void statements();
    void commandLineNumbers_data();
    void commandLineNumbers();
    void latestChangesNothing();
    void recordAndShorterFiles();
    void envelope();
    void changeFillsGainsAndLosses();

private:
    std::vector<TPolarRecord> readSet() const;

    TTestFiles FFiles;
    QString FLong;  // 5 records: record r is uniformly 100 + 10 r
    QString FShort; // 3 records: record r is uniformly 50 + r
};

namespace {
TPlotOptions Options() {
    TPlotOptions options;
    options.SlotColours = LegendColours;
    options.BlockingIndex = 0;
    return options;
}

int CountColour(const QImage &image, const QColor &colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}
} // namespace

void TestViewScene::initTestCase() {
    std::vector<TFileRecord> longer;
    for (int r = 0; r < 5; ++r)
        longer.push_back(TTestFiles::uniform(100.0 + 10 * r, r));
    std::vector<TFileRecord> shorter;
    for (int r = 0; r < 3; ++r)
        shorter.push_back(TTestFiles::uniform(50.0 + r));
    FLong = FFiles.write(QStringLiteral("long.bin"), longer);
    FShort = FFiles.write(QStringLiteral("short.bin"), shorter);
}

std::vector<TPolarRecord> TestViewScene::readSet() const {
    std::vector<TPolarRecord> records(3);
    TRawListing listing;
    ReadPolarFile(FLong, records[0], listing);
    ReadPolarFile(FShort, records[1], listing);
    ReadPolarFile(FFiles.path(QStringLiteral("missing.bin")), records[2], listing);
    return records;
}

void TestViewScene::statements_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("statement");
    QTest::newRow("latest") << int(TViewKind::Latest) << qint64(0) << qint64(0) << qint64(5000)
                            << QString();
    QTest::newRow("record") << int(TViewKind::Record) << qint64(1233) << qint64(0) << qint64(5000)
                            << QStringLiteral("record 1,234 of 5,000");
    QTest::newRow("envelope") << int(TViewKind::Envelope) << qint64(0) << qint64(4999)
                              << qint64(5000) << QStringLiteral("records 1–5,000: envelope");
    QTest::newRow("change") << int(TViewKind::Change) << qint64(9) << qint64(499) << qint64(5000)
                            << QStringLiteral("change from 10 to 500");
}

void TestViewScene::statements() {
    QFETCH(int, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, count);
    QFETCH(QString, statement);
    QCOMPARE(ViewStatement({TViewKind(kind), first, last}, count), statement);
}

void TestViewScene::commandLineNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<qint64>("first"); // -1: refused
    QTest::addColumn<qint64>("last");
    QTest::newRow("one record") << QStringLiteral("7") << true << qint64(6) << qint64(6);
    QTest::newRow("the last") << QStringLiteral("-1") << true << qint64(99) << qint64(99);
    QTest::newRow("back from the last") << QStringLiteral("-100") << true << qint64(0) << qint64(0);
    QTest::newRow("too far back") << QStringLiteral("-101") << true << qint64(-1) << qint64(-1);
    QTest::newRow("zero") << QStringLiteral("0") << true << qint64(-1) << qint64(-1);
    QTest::newRow("past the end") << QStringLiteral("101") << true << qint64(-1) << qint64(-1);
    QTest::newRow("span") << QStringLiteral("10:-1") << true << qint64(9) << qint64(99);
    QTest::newRow("reversed span") << QStringLiteral("50:10") << true << qint64(-1) << qint64(-1);
    QTest::newRow("reversed change") << QStringLiteral("50:10") << false << qint64(49) << qint64(9);
    QTest::newRow("span past the end")
        << QStringLiteral("1:101") << true << qint64(-1) << qint64(-1);
    QTest::newRow("not a span") << QStringLiteral("1-5") << true << qint64(-1) << qint64(-1);
    // No positive counterpart: negating it would overflow.
    QTest::newRow("the most negative")
        << QStringLiteral("-9223372036854775808") << true << qint64(-1) << qint64(-1);
    QTest::newRow("the most negative in a span")
        << QStringLiteral("-9223372036854775808:5") << false << qint64(-1) << qint64(-1);
    QTest::newRow("the most positive")
        << QStringLiteral("9223372036854775807") << true << qint64(-1) << qint64(-1);
}

void TestViewScene::commandLineNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, ordered);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    constexpr qint64 Count = 100;
    if (!text.contains(QLatin1Char(':'))) {
        const auto index = RecordIndexOf(text.toLongLong(), Count);
        QCOMPARE(index.value_or(-1), first);
        return;
    }
    const auto span = RecordSpanOf(text, Count, ordered);
    QCOMPARE(span ? span->first : -1, first);
    QCOMPARE(span ? span->second : -1, last);
}

void TestViewScene::latestChangesNothing() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    ApplyView({}, records, options, QStringLiteral("nm"));
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(140.0).Ranges);
    QVERIFY(options.StatementLines.isEmpty());
    QVERIFY(!options.Underlay);
}

void TestViewScene::recordAndShorterFiles() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    QCOMPARE(LongestRecordCount(records), qint64(5));
    ApplyView({TViewKind::Record, 3, 3}, records, options, QStringLiteral("nm"));
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(130.0).Ranges);
    QCOMPARE(records[0].Latest.AuxValues, TTestFiles::uniform(0.0, 3.0).AuxValues);
    QCOMPARE(records[1].Latest.Ranges, TTestFiles::uniform(52.0).Ranges); // its last
    QCOMPARE(records[2].Latest.Ranges, TTestFiles::uniform(0.0).Ranges);  // missing: as read
    // The extents stay those of all records.
    QCOMPARE(records[0].MaxRange, 140.0);
    QCOMPARE(options.StatementLines,
             QStringList({QStringLiteral("record 4 of 5"),
                          QStringLiteral("files with fewer records show their last")}));

    records = readSet();
    ApplyView({TViewKind::Record, 1, 1}, records, options, QStringLiteral("nm"));
    QCOMPARE(options.StatementLines, QStringList{QStringLiteral("record 2 of 5")});
    QCOMPARE(records[1].Latest.Ranges, TTestFiles::uniform(51.0).Ranges);
}

void TestViewScene::envelope() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    TEnvelopeCache cache;
    ApplyView({TViewKind::Envelope, 0, 2}, records, options, QStringLiteral("nm"), &cache);
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(120.0).Ranges);
    QCOMPARE(records[1].Latest.Ranges, TTestFiles::uniform(52.0).Ranges);
    QCOMPARE(options.StatementLines, QStringList{QStringLiteral("records 1–3: envelope")});
    // Kept: a second drawing reads nothing, even with a progress that would cancel.
    records = readSet();
    ApplyView({TViewKind::Envelope, 0, 2}, records, options, QStringLiteral("nm"), &cache,
              [](qint64) { return false; });
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(120.0).Ranges);
}

void TestViewScene::changeFillsGainsAndLosses() {
    std::vector<TPolarRecord> records = readSet();
    records.resize(1);
    const double overallMax = SetMaxRange(records);
    TPlotGeometry geometry;
    TPlotOptions plain = Options();
    std::vector<TPolarRecord> latest = records;
    const QImage before = RenderPolarPlot(300, 300, latest, overallMax, plain, geometry);
    QCOMPARE(CountColour(before, GainedColour), 0);

    // From record 1 (110) to record 5 (140): gained all round.
    TPlotOptions options = Options();
    ApplyView({TViewKind::Change, 0, 4}, records, options, QStringLiteral("km"));
    QCOMPARE(options.StatementLines,
             QStringList({QStringLiteral("change from 1 to 5"),
                          QStringLiteral("360 bearings gained, 0 lost, mean change +40.0 km")}));
    QVERIFY(options.Underlay);
    const QImage gained = RenderPolarPlot(300, 300, records, overallMax, options, geometry);
    QVERIFY(CountColour(gained, GainedColour) > 1000);
    QCOMPARE(CountColour(gained, LostColour), 0);
    QVERIFY(CountColour(gained, EarlierOutlineColour(LegendColours[0])) > 100);

    // Backwards: lost all round.
    records = readSet();
    records.resize(1);
    options = Options();
    ApplyView({TViewKind::Change, 4, 0}, records, options, QStringLiteral("km"));
    const QImage lost = RenderPolarPlot(300, 300, records, overallMax, options, geometry);
    QCOMPARE(CountColour(lost, GainedColour), 0);
    QVERIFY(CountColour(lost, LostColour) > 1000);
}

QTEST_MAIN(TestViewScene)
#include "tst_viewscene.moc"
