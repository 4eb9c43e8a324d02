/*
 * Checks the view choice on small files written for the tests. initTestCase writes a five-record
 * file and a three-record file, and readSet reads them together with a path that was never
 * written. The file tests pass those records through ApplyView, which rewrites each record's
 * Latest and fills the options' statement lines and underlay flags. RenderPolarPlot then draws the
 * records with those options, and the helpers count exact colours over the whole image or inside a
 * ring round the plot centre. ViewStatement, RecordIndexOf, RecordSpanOf and FollowedToEnd are
 * checked against data tables without reading any file.
 */
#include "ChangeFill.h"
#include "Legend.h"
#include "PlotFrame.h"
#include "PointRule.h"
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
    void changeFillIsSolidUnderTheFrame();
    void twoFilesChangeToldApart();
    void percentileEnvelope();
    void followsTheEnd_data();
    void followsTheEnd();

private:
    std::vector<TPolarRecord> readSet() const;

    // Writes the test files and gives their paths; readSet also asks it for the path of
    // missing.bin, which is never written.
    TTestFiles FFiles;
    QString FLong;  // 5 records: record r is uniformly 100 + 10 r
    QString FShort; // 3 records: record r is uniformly 50 + r
};

namespace {
// Options every test starts from: the legend's slot colours and blocking index 0, with everything
// else left at its default.
TPlotOptions Options() {
    TPlotOptions options;
    options.SlotColours = LegendColours;
    options.BlockingIndex = 0;
    return options;
}

// Reads each path into its own record, sized up front so that index i matches path i; one listing
// is shared across all the reads.
std::vector<TPolarRecord> ReadFiles(const QStringList &paths) {
    std::vector<TPolarRecord> records(std::size_t(paths.size()));
    TRawListing listing;
    for (qsizetype i = 0; i < paths.size(); ++i)
        ReadPolarFile(paths[i], records[std::size_t(i)], listing);
    return records;
}

// The pixels of `image` between radii `inner` and `outer` (pixels from the centre of `geometry`),
// below `top` (clear of the names and the statement).
template <typename TVisit>
void ForRing(const QImage &image, const TPlotGeometry &geometry, double inner, double outer,
             int top, TVisit visit) {
    // Rows start at top, so nothing above it is visited. The strict comparisons leave out pixels
    // lying exactly on either radius. Distances are taken in the image's own pixels, so the
    // geometry passed in must be in those units too.
    for (int y = top; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x - geometry.CentreX, y - geometry.CentreY);
            if (r > inner && r < outer)
                visit(image.pixelColor(x, y), x, y);
        }
    }
}

// Counts exact matches over the whole image, so antialiased shades of a colour never count and the
// tests compare these totals with thresholds.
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
    // Record r of the long file has every range at 100 + 10 r and takes r as a second value, which
    // recordAndShorterFiles checks against the AuxValues of uniform(0.0, 3.0); the short file's
    // records take only a range.
    for (int r = 0; r < 5; ++r)
        longer.push_back(TTestFiles::uniform(100.0 + 10 * r, r));
    std::vector<TFileRecord> shorter;
    for (int r = 0; r < 3; ++r)
        shorter.push_back(TTestFiles::uniform(50.0 + r));
    // QtTest runs initTestCase before every other slot, so FLong and FShort are set before any
    // test uses them.
    FLong = FFiles.write(QStringLiteral("long.bin"), longer);
    FShort = FFiles.write(QStringLiteral("short.bin"), shorter);
}

// Reads the long file, the short file and a missing path, in that order, into a fresh vector, so a
// test can start again from the records as read after ApplyView has rewritten them.
std::vector<TPolarRecord> TestViewScene::readSet() const {
    std::vector<TPolarRecord> records(3);
    TRawListing listing;
    ReadPolarFile(FLong, records[0], listing);
    ReadPolarFile(FShort, records[1], listing);
    ReadPolarFile(FFiles.path(QStringLiteral("missing.bin")), records[2], listing);
    return records;
}

// first and last are zero-based indices, and count is the record count of the longest file. A
// statement shows indices one-based with thousands separators, so index 1233 of 5000 reads "record
// 1,234 of 5,000". The latest choice states nothing, and the change row gives its two ends without
// the count.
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
    QTest::newRow("percentile envelope")
        << int(TViewKind::Envelope) << qint64(0) << qint64(4999) << qint64(5000)
        << QStringLiteral("records 1–5,000: 95th percentile envelope");
    QTest::newRow("change") << int(TViewKind::Change) << qint64(9) << qint64(499) << qint64(5000)
                            << QStringLiteral("change from 10 to 500");
}

void TestViewScene::statements() {
    QFETCH(int, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, count);
    QFETCH(QString, statement);
    // The table has no column for the envelope kind, so the percentile row is picked out by its
    // data tag; every other row uses the largest.
    const TEnvelopeKind envelope = QTest::currentDataTag() == QByteArray("percentile envelope")
                                       ? TEnvelopeKind::Percentile
                                       : TEnvelopeKind::Largest;
    // The fourth field of the choice is the follow-the-end flag, as in followsTheEnd, left false
    // here.
    QCOMPARE(ViewStatement({TViewKind(kind), first, last, false, envelope}, count), statement);
}

// Over 100 records, a positive number is one-based and a negative one counts back from the end, so
// -1 is index 99 and -100 is index 0, while 0, 101 and -101 are refused. A span joins two such
// numbers with a colon. An ordered span may not run backwards, but with ordered false it may, so
// 50:10 gives 49 to 9.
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
    // "1-5" has no colon, so it takes the single-number path. toLongLong cannot parse it and
    // yields 0, which is refused just as zero is.
    QTest::newRow("not a span") << QStringLiteral("1-5") << true << qint64(-1) << qint64(-1);
    // No positive counterpart: negating it would overflow.
    QTest::newRow("the most negative")
        << QStringLiteral("-9223372036854775808") << true << qint64(-1) << qint64(-1);
    QTest::newRow("the most negative in a span")
        << QStringLiteral("-9223372036854775808:5") << false << qint64(-1) << qint64(-1);
    // The largest qint64 parses, but it lies far past 100 records.
    QTest::newRow("the most positive")
        << QStringLiteral("9223372036854775807") << true << qint64(-1) << qint64(-1);
}

void TestViewScene::commandLineNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, ordered);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    constexpr qint64 Count = 100;
    // Text with no colon is a single record number. A refused number becomes -1 through value_or,
    // so it compares equal to the table's refusal marker.
    if (!text.contains(QLatin1Char(':'))) {
        const auto index = RecordIndexOf(text.toLongLong(), Count);
        QCOMPARE(index.value_or(-1), first);
        return;
    }
    // A span is parsed from the whole text, colon included, and the ordered flag decides whether a
    // backward span is refused.
    const auto span = RecordSpanOf(text, Count, ordered);
    QCOMPARE(span ? span->first : -1, first);
    QCOMPARE(span ? span->second : -1, last);
}

void TestViewScene::latestChangesNothing() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    // The default choice is the latest record, so the long file keeps its fifth record, 100 + 10 ×
    // 4 = 140, and no statement or underlay is set.
    ApplyView({}, records, options, QStringLiteral("nm"));
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(140.0).Ranges);
    QVERIFY(options.StatementLines.isEmpty());
    QVERIFY(!options.Underlay);
}

void TestViewScene::recordAndShorterFiles() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    QCOMPARE(LongestRecordCount(records), qint64(5));
    // Index 3 is the fourth record. The long file shows 100 + 10 × 3 = 130 with auxiliary value 3,
    // and the three-record short file falls back to its last record, 52. The missing file is left
    // as read and, unlike short.bin, is not named as shorter.
    ApplyView({TViewKind::Record, 3, 3}, records, options, QStringLiteral("nm"));
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(130.0).Ranges);
    QCOMPARE(records[0].Latest.AuxValues, TTestFiles::uniform(0.0, 3.0).AuxValues);
    QCOMPARE(records[1].Latest.Ranges, TTestFiles::uniform(52.0).Ranges); // its last
    QCOMPARE(records[2].Latest.Ranges, TTestFiles::uniform(0.0).Ranges);  // missing: as read
    // The extents stay those of all records.
    QCOMPARE(records[0].MaxRange, 140.0);
    QCOMPARE(options.StatementLines,
             QStringList({QStringLiteral("record 4 of 5"),
                          QStringLiteral("files with fewer records show their last: short.bin")}));

    // The same options are passed again, and the statement comes out as a single line, so this
    // call replaces the earlier lines rather than adding to them. Index 1 exists in every file
    // that has records, so no file is named, and the short file shows 50 + 1 = 51.
    records = readSet();
    ApplyView({TViewKind::Record, 1, 1}, records, options, QStringLiteral("nm"));
    QCOMPARE(options.StatementLines, QStringList{QStringLiteral("record 2 of 5")});
    QCOMPARE(records[1].Latest.Ranges, TTestFiles::uniform(51.0).Ranges);
}

void TestViewScene::envelope() {
    std::vector<TPolarRecord> records = readSet();
    TPlotOptions options = Options();
    TEnvelopeCache cache;
    // With the envelope kind left at its default, the envelope takes the largest value: the long
    // file's 100, 110 and 120 give 120, and the short file's 50, 51 and 52 give 52. The cache
    // keeps this result for the same span.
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
    // Only the long file is kept, so every fill and the mean change come from one slot.
    records.resize(1);
    // The overall maximum is taken from the records as read and reused for every drawing, so all
    // three images share one scale.
    const double overallMax = SetMaxRange(records);
    TPlotGeometry geometry;
    TPlotOptions plain = Options();
    // The plain image is drawn from a copy made before ApplyView rewrites the records, and with no
    // change chosen it holds no pixel of the gained colour.
    std::vector<TPolarRecord> latest = records;
    const QImage before = RenderPolarPlot(300, 300, latest, overallMax, plain, geometry);
    QCOMPARE(CountColour(before, GainedColour), 0);

    // From record 1 (110) to record 5 (140): gained all round.
    TPlotOptions options = Options();
    // Indices 0 to 4 take the long file from 100 to 140 on every one of the 360 bearings, so all
    // of them are gained and the mean change is +40.0 in the units passed, km here.
    ApplyView({TViewKind::Change, 0, 4}, records, options, QStringLiteral("km"));
    QCOMPARE(options.StatementLines,
             QStringList({QStringLiteral("change from 1 to 5"),
                          QStringLiteral("360 bearings gained, 0 lost, mean change +40.0 km")}));
    QVERIFY(options.Underlay);
    const QImage gained = RenderPolarPlot(300, 300, records, overallMax, options, geometry);
    QVERIFY(CountColour(gained, GainedColour) > 1000);
    QCOMPARE(CountColour(gained, LostColour), 0);
    // The earlier record's outline is drawn in a colour derived from the slot's legend colour.
    QVERIFY(CountColour(gained, EarlierOutlineColour(LegendColours[0])) > 100);

    // Backwards: lost all round.
    records = readSet();
    records.resize(1);
    options = Options();
    // A change may run backwards, from index 4 to index 0, and doing so turns every bearing into a
    // loss.
    ApplyView({TViewKind::Change, 4, 0}, records, options, QStringLiteral("km"));
    const QImage lost = RenderPolarPlot(300, 300, records, overallMax, options, geometry);
    QCOMPARE(CountColour(lost, GainedColour), 0);
    QVERIFY(CountColour(lost, LostColour) > 1000);
}

void TestViewScene::changeFillIsSolidUnderTheFrame() {
    const QString path = FFiles.write(QStringLiteral("grow.bin"),
                                      {TTestFiles::uniform(100.0), TTestFiles::uniform(200.0)});
    // Plain and smoothed, and at a device pixel ratio of 2.
    for (const auto &[smoothing, ratio] :
         {std::pair{0, 1.0}, std::pair{2, 1.0}, std::pair{0, 2.0}}) {
        // Each pass reads the file again, because ApplyView rewrites the records it is given.
        std::vector<TPolarRecord> records = ReadFiles({path});
        const double overallMax = SetMaxRange(records);
        TPlotOptions options = Options();
        options.SmoothingIndex = smoothing;
        ApplyView({TViewKind::Change, 0, 1}, records, options, QStringLiteral("nm"));
        // The change view sets FrameUnderlay, and the checks below expect frame pixels inside the
        // fill.
        QVERIFY(options.FrameUnderlay);
        TPlotGeometry logical;
        // At a device pixel ratio of 2, the image has twice as many pixels per side as the logical
        // 500. Setting its ratio back to 1 makes pixelColor address those physical pixels, and the
        // geometry is scaled by the same ratio to match them.
        QImage image = RenderPolarPlot(500, 500, records, overallMax, options, logical, ratio);
        image.setDevicePixelRatio(1.0);
        const TPlotGeometry geometry{logical.ScaleX * ratio, logical.ScaleY * ratio,
                                     logical.CentreX * ratio, logical.CentreY * ratio};
        // Inside the ring from 100 to 200 (a pixel clear of either outline) every pixel is
        // filled, or a spoke or ring drawn over the fill; nothing is white.
        int white = 0;
        int filled = 0;
        int frame = 0;
        // The two-pixel margins and the top cut-off of 120 are multiplied by the ratio, so at
        // ratio 2 the same logical band is tested.
        ForRing(image, geometry, 100 * geometry.ScaleX + 2 * ratio,
                200 * geometry.ScaleX - 2 * ratio, int(120 * ratio),
                [&](const QColor &colour, int, int) {
                    white += colour == Qt::white ? 1 : 0;
                    filled += colour == GainedColour ? 1 : 0;
                    frame += colour == FrameColour ? 1 : 0;
                });
        QCOMPARE(white, 0);
        QVERIFY(filled > 10000);
        QVERIFY(frame > 100);
        // The spoke at east runs through the fill in the frame's colour.
        const QPoint east = PolarPoint(150.0, 90.0, geometry);
        QVERIFY(image.pixelColor(east) == FrameColour ||
                image.pixelColor(east + QPoint(0, 1)) == FrameColour ||
                image.pixelColor(east - QPoint(0, 1)) == FrameColour);
        // Ten degrees off the spoke, at the same range, the pixel must be the gained colour.
        QCOMPARE(image.pixelColor(PolarPoint(150.0, 80.0, geometry)), GainedColour);
    }

    // Outlines that cross: the gain and the loss meet where they cross, with no gap between.
    TFileRecord crossing = TTestFiles::uniform(100.0);
    // The earlier record is 150 all round. The later one is 100 on bearings 0 to 179 and 200 from
    // 180 on, so the east half loses from 150 down to 100 and the west half gains from 150 out to
    // 200.
    for (int b = 180; b < BearingCount; ++b)
        crossing.Ranges[std::size_t(b)] = 200.0;
    const QString crossed =
        FFiles.write(QStringLiteral("cross.bin"), {TTestFiles::uniform(150.0), crossing});
    std::vector<TPolarRecord> records = ReadFiles({crossed});
    const double overallMax = SetMaxRange(records);
    TPlotOptions options = Options();
    ApplyView({TViewKind::Change, 0, 1}, records, options, QStringLiteral("nm"));
    TPlotGeometry geometry;
    const QImage image = RenderPolarPlot(500, 500, records, overallMax, options, geometry);
    int white = 0;
    // Each ring is checked only on the side where it is filled, keeping two pixels clear of the
    // vertical through the centre, where the two halves meet at north and south.
    ForRing(image, geometry, 100 * geometry.ScaleX + 2, 150 * geometry.ScaleX - 2, 60,
            [&](const QColor &colour, int x, int) {
                white += colour == Qt::white && x > geometry.CentreX + 2 ? 1 : 0;
            });
    ForRing(image, geometry, 150 * geometry.ScaleX + 2, 200 * geometry.ScaleX - 2, 60,
            [&](const QColor &colour, int x, int) {
                white += colour == Qt::white && x < geometry.CentreX - 2 ? 1 : 0;
            });
    QCOMPARE(white, 0);
    QVERIFY(CountColour(image, GainedColour) > 5000);
    QVERIFY(CountColour(image, LostColour) > 5000);
}

void TestViewScene::twoFilesChangeToldApart() {
    const QString day = FFiles.write(QStringLiteral("day.bin"),
                                     {TTestFiles::uniform(100.0), TTestFiles::uniform(200.0)});
    const QString night = FFiles.write(
        QStringLiteral("night.bin"),
        {TTestFiles::uniform(120.0), TTestFiles::uniform(180.0), TTestFiles::uniform(110.0)});
    // Between indices 0 and 1, day goes from 100 to 200 and night from 120 to 180, which gives
    // mean changes of +100.0 and +60.0. The first file's fill is solid and the second's is
    // hatched, as the statement says.
    std::vector<TPolarRecord> records = ReadFiles({day, night});
    const double overallMax = SetMaxRange(records);
    TPlotOptions options = Options();
    ApplyView({TViewKind::Change, 0, 1}, records, options, QStringLiteral("nm"));
    QCOMPARE(options.StatementLines,
             QStringList({QStringLiteral("change from 1 to 2"),
                          QStringLiteral("day.bin (solid): 360 bearings gained, 0 lost, mean "
                                         "change +100.0 nm"),
                          QStringLiteral("night.bin (hatched /): 360 bearings gained, 0 lost, "
                                         "mean change +60.0 nm")}));
    TPlotGeometry geometry;
    const QImage image = RenderPolarPlot(500, 500, records, overallMax, options, geometry);
    // Where both gained, the second file's hatch shows over the first one's solid fill.
    int solid = 0;
    int hatch = 0;
    // From 120 to 180 both files gained. The hatch is the gained colour darkened by 160, and
    // colours are compared through rgb(), which leaves alpha out.
    ForRing(image, geometry, 120 * geometry.ScaleX + 2, 180 * geometry.ScaleX - 2, 120,
            [&](const QColor &colour, int, int) {
                solid += colour == GainedColour ? 1 : 0;
                hatch += colour.rgb() == GainedColour.darker(160).rgb() ? 1 : 0;
            });
    QVERIFY(solid > 1000);
    QVERIFY(hatch > 500);
    // Only the first file's fill lies from 180 out: solid, no hatch.
    hatch = 0;
    ForRing(image, geometry, 180 * geometry.ScaleX + 2, 200 * geometry.ScaleX - 2, 120,
            [&](const QColor &colour, int, int) {
                hatch += colour.rgb() == GainedColour.darker(160).rgb() ? 1 : 0;
            });
    QCOMPARE(hatch, 0);

    // Files with fewer records are named.
    records = ReadFiles({day, night});
    // Index 2 lies past day's two records, so day is the file named as showing its last record;
    // at(1) is the line after the change statement.
    ApplyView({TViewKind::Change, 0, 2}, records, options, QStringLiteral("nm"));
    QCOMPARE(options.StatementLines.at(1),
             QStringLiteral("files with fewer records show their last: day.bin"));
}

void TestViewScene::percentileEnvelope() {
    // Twenty records of 1 to 20, the last a stray report: the 95th percentile is 19.
    std::vector<TFileRecord> written;
    // Records 1 to 19 hold the values 1 to 19, and the twentieth holds 1.7e308, close to the
    // largest double.
    for (int r = 1; r < 20; ++r)
        written.push_back(TTestFiles::uniform(r));
    written.push_back(TTestFiles::uniform(1.7e308));
    const QString path = FFiles.write(QStringLiteral("stray.bin"), written);
    std::vector<TPolarRecord> records = ReadFiles({path});
    TPlotOptions options = Options();
    TEnvelopeCache cache;
    // By nearest rank, 20 values give rank 0.95 × 20 = 19, which is the value 19, so the stray
    // report does not reach the percentile envelope.
    ApplyView({TViewKind::Envelope, 0, 19, false, TEnvelopeKind::Percentile}, records, options,
              QStringLiteral("nm"), &cache);
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(19.0).Ranges);
    QCOMPARE(options.StatementLines,
             QStringList{QStringLiteral("records 1–20: 95th percentile envelope")});
    // The largest of the same span is kept apart from it.
    records = ReadFiles({path});
    // Same span and same cache, but the largest kind: the percentile just kept is not returned,
    // and the stray value comes through.
    ApplyView({TViewKind::Envelope, 0, 19}, records, options, QStringLiteral("nm"), &cache);
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(1.7e308).Ranges);
    // Of 1 to 18 (ranks by nearest rank: the 18th of 18).
    records = ReadFiles({path});
    // Over indices 0 to 17, 0.95 × 18 = 17.1 rounds up to rank 18, which is the value 18.
    ApplyView({TViewKind::Envelope, 0, 17, false, TEnvelopeKind::Percentile}, records, options,
              QStringLiteral("nm"), &cache);
    QCOMPARE(records[0].Latest.Ranges, TTestFiles::uniform(18.0).Ranges);
}

// Each choice was made when the file held indices 0 to 17. With toEnd set, a Last of 17 moves to
// the new last index 24, and an envelope or change keeps its First. Without toEnd, nothing moves.
void TestViewScene::followsTheEnd_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<bool>("toEnd");
    QTest::addColumn<qint64>("followedFirst");
    QTest::addColumn<qint64>("followedLast");
    // Chosen on a file of 18 records that has grown to 25.
    QTest::newRow("end") << int(TViewKind::Record) << qint64(17) << qint64(17) << true << qint64(24)
                         << qint64(24);
    QTest::newRow("whole envelope")
        << int(TViewKind::Envelope) << qint64(0) << qint64(17) << true << qint64(0) << qint64(24);
    QTest::newRow("whole change") << int(TViewKind::Change) << qint64(0) << qint64(17) << true
                                  << qint64(0) << qint64(24);
    QTest::newRow("record N stays")
        << int(TViewKind::Record) << qint64(17) << qint64(17) << false << qint64(17) << qint64(17);
    QTest::newRow("span A-B stays")
        << int(TViewKind::Envelope) << qint64(3) << qint64(17) << false << qint64(3) << qint64(17);
}

void TestViewScene::followsTheEnd() {
    QFETCH(int, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(bool, toEnd);
    QFETCH(qint64, followedFirst);
    QFETCH(qint64, followedLast);
    // 25 is the file's new record count, and the flag passed in must come back unchanged.
    const TViewChoice followed = FollowedToEnd({TViewKind(kind), first, last, toEnd}, 25);
    QCOMPARE(followed.First, followedFirst);
    QCOMPARE(followed.Last, followedLast);
    QCOMPARE(followed.ToEnd, toEnd);
    // A file cut short takes it back to its own end.
    if (toEnd)
        QCOMPARE(FollowedToEnd({TViewKind(kind), first, last, toEnd}, 5).Last, qint64(4));
}

// QTEST_MAIN supplies the main function that runs each private slot, initTestCase first; the moc
// include brings in the meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestViewScene)
#include "tst_viewscene.moc"
