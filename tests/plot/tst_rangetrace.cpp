/*
 * Tests the steps that turn a record's ranges into a drawn outline. BlockSize maps an option index
 * to a block width. BlockRanges fills Plotted with each block's largest range, SmoothedValue
 * weights neighbouring Plotted values, and PlotPolarRecord draws the outline and the name onto a
 * TImageCanvas. Trace400 draws one record alone on a white 400 × 400 image, so every red pixel
 * belongs to that record. PlotPolarRecord also writes record.Plotted and advances the name row
 * passed to it, and the tests read both back after drawing.
 */
#include "ImageCanvas.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "RangeTrace.h"

#include <QTest>

#include <algorithm>
#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QColor Trace(255, 0, 0);
const QPoint Centre(200, 200);

// Only Latest.Ranges is set, with no name, so the image shows just the outline.
TPolarRecord RecordOf(double range) {
    TPolarRecord record;
    record.Latest.Ranges.fill(range);
    return record;
}

// Bearings 0 to 9 at 5.0 except bearing 3 at 12.0, the rest 0.
TPolarRecord SpikedBlock() {
    TPolarRecord record;
    for (int b = 0; b < 10; ++b)
        record.Latest.Ranges[std::size_t(b)] = b == 3 ? 12.0 : 5.0;
    return record;
}

// NameTop goes in as the row for the name and comes back advanced past it. LineHeight is the
// canvas's text height.
struct TTraced {
    QImage Image;
    int NameTop = 0;
    int LineHeight = 0;
};

// One trace on a white 400 × 400 image, nothing else.
TTraced Trace400(TPolarRecord &record, const TPlotGeometry &geometry, int blocking = 0,
                 int smoothing = 0, int nameTop = 2) {
    // The pixel counts below rely on this image starting all white.
    TTraced traced{FilledImage(400, 400), nameTop, 0};
    TImageCanvas canvas(traced.Image);
    canvas.SetPenWidth(1);
    // NameTop is updated in place, which is how the tests see where the next name would go.
    PlotPolarRecord(canvas, geometry, record, Trace, blocking, smoothing, traced.NameTop);
    traced.LineHeight = canvas.TextHeight(QStringLiteral("Cy"));
    return traced;
}

TPlotGeometry Plot400() {
    return FrameGeometry(400, 400, 200.0);
}
} // namespace

class TestRangeTrace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blockSize_data();
    void blockSize();
    void blockTakesItsLargestRange();
    void blockingStartsFromZero();
    void nanNeverBecomesTheBlockMaximum();
    void smoothing_data();
    void smoothing();
    void outlineIsClosedAtTheRange();
    void outlineFollowsTheBlocks();
    void outlineIsSmoothedAfterBlocking();
    void negativeRangesStayOnTheCentre_data();
    void negativeRangesStayOnTheCentre();
    void zeroRecordCollapsesButMovesTheName();
    void nameIsWrittenInTheColour();
    void nonFiniteRanges();
};

void TestRangeTrace::blockSize_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::newRow("Unblocked") << 0 << 1;
    QTest::newRow("3 degrees") << 1 << 3;
    QTest::newRow("5 degrees") << 2 << 5;
    QTest::newRow("10 degrees") << 3 << 10;
    // Any index outside 0–3, negative included, falls back to unblocked.
    QTest::newRow("unknown") << 4 << 1;
    QTest::newRow("no selection") << -1 << 1;
}

void TestRangeTrace::blockSize() {
    QFETCH(int, index);
    QTEST(BlockSize(index), "size");
}

void TestRangeTrace::blockTakesItsLargestRange() {
    TPolarRecord record = SpikedBlock();
    record.Latest.Ranges[10] = 7.0;
    record.Latest.Ranges[359] = 9.0;
    // The stale 99s must be overwritten everywhere, not only where ranges are non-zero.
    record.Plotted.fill(99.0); // left over from an earlier reload

    BlockRanges(record.Latest.Ranges, BlockSize(Blocking10), record.Plotted);
    // Blocks are aligned from bearing 0. Bearings 0–9 take the spike of 12, 10–19 take 7 from
    // bearing 10, and 350–359 take 9 from bearing 359. Block 340–349 is all zero.
    for (int b = 0; b < 10; ++b)
        QCOMPARE(record.Plotted[std::size_t(b)], 12.0);
    for (int b = 10; b < 20; ++b)
        QCOMPARE(record.Plotted[std::size_t(b)], 7.0);
    QCOMPARE(record.Plotted[349], 0.0);
    QCOMPARE(record.Plotted[350], 9.0);

    // With 3° blocks, 0–2 stay 5, 3–5 take 12, 9–11 take 7 from bearing 10, and 12–14 fall to 0.
    BlockRanges(record.Latest.Ranges, BlockSize(Blocking3), record.Plotted);
    QCOMPARE(record.Plotted[2], 5.0);
    QCOMPARE(record.Plotted[3], 12.0);
    QCOMPARE(record.Plotted[5], 12.0);
    QCOMPARE(record.Plotted[6], 5.0);
    QCOMPARE(record.Plotted[9], 7.0);
    QCOMPARE(record.Plotted[11], 7.0);
    QCOMPARE(record.Plotted[12], 0.0);

    // Unblocked, the ranges are copied unchanged here because none is negative or NaN.
    BlockRanges(record.Latest.Ranges, BlockSize(BlockingNone), record.Plotted);
    QCOMPARE(record.Plotted, record.Latest.Ranges);
}

void TestRangeTrace::blockingStartsFromZero() {
    TBearingValues ranges;
    ranges.fill(-4.0);
    ranges[20] = 3.0;
    TBearingValues plotted{};
    // Each block's maximum starts from 0, so the -4 ranges never win and only the block holding
    // bearing 20 shows 3.
    for (const int index : {0, 1, 2, 3}) {
        BlockRanges(ranges, BlockSize(index), plotted);
        const int block = BlockSize(index);
        for (int b = 0; b < BearingCount; ++b) {
            // Two bearings share a block when their quotients match. For example, with block 3,
            // bearing 20 falls in 18–20.
            const bool inBlockOf20 = b / block == 20 / block;
            QCOMPARE(plotted[std::size_t(b)], inBlockOf20 ? 3.0 : 0.0);
        }
    }
}

void TestRangeTrace::nanNeverBecomesTheBlockMaximum() {
    TBearingValues ranges{};
    ranges[0] = NaN; // first in its block
    ranges[1] = 6.0;
    ranges[5] = 4.0;
    ranges[6] = NaN; // after the maximum
    ranges[10] = NaN;
    ranges[20] = Inf;
    ranges[30] = -Inf;
    TBearingValues plotted{};
    BlockRanges(ranges, BlockSize(Blocking5), plotted);
    // NaN is skipped wherever it sits. Block 0–4 takes 6, and block 5–9 takes 4 even with a NaN
    // after it. The all-NaN block 10–14 gives 0, Inf survives as a maximum, and -Inf counts as 0.
    QCOMPARE(plotted[0], 6.0);
    QCOMPARE(plotted[5], 4.0);
    QCOMPARE(plotted[6], 4.0);
    QCOMPARE(plotted[10], 0.0);
    QCOMPARE(plotted[20], Inf);
    QCOMPARE(plotted[30], 0.0);

    // Even unblocked, NaN is written as 0.
    BlockRanges(ranges, BlockSize(BlockingNone), plotted);
    QCOMPARE(plotted[0], 0.0);
    QCOMPARE(plotted[6], 0.0);
}

void TestRangeTrace::smoothing_data() {
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("expected");

    // Plotted: 358 → 100, 359 → 20, 0 → 30, 1 → 40, 2 → 50, 3 → 1, the rest 0.
    QTest::newRow("none") << 0 << 360 << 30.0;
    // Indices span two turns and wrap: 360 and 0 both mean bearing 0, and 719 means 359. An
    // unknown smoothing index of 7 returns the raw value.
    QTest::newRow("unknown") << 7 << 360 << 30.0;
    // The weights are 0.25, 0.5, 0.25. At bearing 0 that gives 5 + 15 + 10 = 30, and at 359 it
    // gives 25 + 10 + 7.5 = 42.5.
    QTest::newRow("smoothed at 0") << 1 << 360 << 0.25 * 20 + 0.5 * 30 + 0.25 * 40;
    QTest::newRow("smoothed at 0, first turn") << 1 << 0 << 0.25 * 20 + 0.5 * 30 + 0.25 * 40;
    QTest::newRow("smoothed at 359") << 1 << 719 << 0.25 * 100 + 0.5 * 20 + 0.25 * 30;
    // Index 2 uses five weights, 0.1, 0.2, 0.4, 0.2, 0.1, which at bearing 0 span bearings 358 to
    // 2.
    QTest::newRow("smoothed more at 0")
        << 2 << 360 << 0.1 * 100 + 0.2 * 20 + 0.4 * 30 + 0.2 * 40 + 0.1 * 50;
    QTest::newRow("smoothed more at 1")
        << 2 << 361 << 0.1 * 20 + 0.2 * 30 + 0.4 * 40 + 0.2 * 50 + 0.1 * 1;
    QTest::newRow("smoothed more at 359")
        << 2 << 719 << 0.1 * 0 + 0.2 * 100 + 0.4 * 20 + 0.2 * 30 + 0.1 * 40;
}

void TestRangeTrace::smoothing() {
    QFETCH(int, smoothing);
    QFETCH(int, index);
    QFETCH(double, expected);

    TBearingValues plotted{};
    plotted[358] = 100.0;
    plotted[359] = 20.0;
    plotted[0] = 30.0;
    plotted[1] = 40.0;
    plotted[2] = 50.0;
    plotted[3] = 1.0;
    QCOMPARE(SmoothedValue(plotted, index, smoothing), expected);
}

void TestRangeTrace::outlineIsClosedAtTheRange() {
    TPolarRecord record = RecordOf(100.0);
    const TTraced traced = Trace400(record, Plot400());
    QVERIFY(Encloses(traced.Image, Trace, Centre));
    // Every red pixel lies within 1.5 of 90 pixels, so an unnamed record draws nothing but the
    // outline.
    for (const QPoint &p : PixelsOf(traced.Image, Trace)) {
        const double distance = std::hypot(p.x() - 200, p.y() - 200);
        QVERIFY2(distance >= 88.5 && distance <= 91.5, qPrintable(QString::number(distance)));
    }
    for (const double bearing : {0.0, 45.0, 90.0, 180.0, 270.0, 359.5})
        QVERIFY(std::abs(InkRadius(traced.Image, Trace, Centre, bearing) - 90.0) <= 1.5);
    QCOMPARE(PixelColour(traced.Image, 290, 200), Trace);
    QCOMPARE(PixelColour(traced.Image, 200, 110), Trace); // the first vertex, straight up
}

void TestRangeTrace::outlineFollowsTheBlocks() {
    // At scale 10 the block is 120 pixels out and its other degrees 50.
    const TPlotGeometry geometry{10.0, 10.0, 200.0, 200.0};
    TPolarRecord record = SpikedBlock();
    const TTraced unblocked = Trace400(record, geometry, BlockingNone);
    // Unblocked, the 5.0 bearings sit at 50 pixels and the bearing-3 spike at 120.
    QVERIFY(std::abs(InkRadius(unblocked.Image, Trace, Centre, 6.5) - 50.0) <= 1.5);
    QVERIFY(std::abs(InkRadius(unblocked.Image, Trace, Centre, 3.0) - 120.0) <= 1.5);

    const TTraced blocked = Trace400(record, geometry, Blocking10);
    for (int b = 0; b < 10; ++b)
        QCOMPARE(record.Plotted[std::size_t(b)], 12.0);
    for (const double bearing : {0.5, 3.0, 6.5, 8.5})
        QVERIFY(std::abs(InkRadius(blocked.Image, Trace, Centre, bearing) - 120.0) <= 1.5);
    // Outside the block all ranges are 0, so the outline returns to within 2 pixels of the centre.
    QVERIFY(InkRadius(blocked.Image, Trace, Centre, 90.0) <= 2.0);
}

void TestRangeTrace::outlineIsSmoothedAfterBlocking() {
    // Bearings 359 and 1 at 100, bearing 0 at 200, the rest 0; the bearing-0 vertex lies on
    // the vertical through the centre, 0.9 pixels per unit above it.
    TPolarRecord record;
    record.Latest.Ranges[359] = 100.0;
    record.Latest.Ranges[0] = 200.0;
    record.Latest.Ranges[1] = 100.0;
    const auto vertexAt = [](double value) { return QPoint(200, int(200.0 - 0.9 * value)); };

    const TTraced plain = Trace400(record, Plot400(), BlockingNone, SmoothingNone);
    QVERIFY(InkNear(plain.Image, Trace, vertexAt(200.0)));

    // 0.25 × 100 + 0.5 × 200 + 0.25 × 100.
    const TTraced smoothed = Trace400(record, Plot400(), BlockingNone, Smoothed);
    QVERIFY(InkNear(smoothed.Image, Trace, vertexAt(150.0)));
    QVERIFY(!InkNear(smoothed.Image, Trace, vertexAt(200.0)));
    QCOMPARE(record.Plotted[0], 200.0); // smoothing leaves Plotted alone

    // 3° blocks first: 0..2 become 200 and 357..359 100, so 0.25 × 100 + 0.5 × 200 + 0.25 × 200.
    const TTraced both = Trace400(record, Plot400(), Blocking3, Smoothed);
    QVERIFY(InkNear(both.Image, Trace, vertexAt(175.0)));
    // SmoothedValue applied to the blocked Plotted reproduces the drawn 175, so smoothing reads
    // Plotted after blocking.
    QCOMPARE(SmoothedValue(record.Plotted, 0, Smoothed), 175.0);
}

void TestRangeTrace::negativeRangesStayOnTheCentre_data() {
    QTest::addColumn<int>("blocking");
    QTest::addColumn<int>("smoothing");
    // Pairs every blocking index 0–3 with every smoothing index 0–2.
    for (int blocking = 0; blocking <= 3; ++blocking)
        for (int smoothing = 0; smoothing <= 2; ++smoothing)
            QTest::addRow("blocking %d smoothing %d", blocking, smoothing) << blocking << smoothing;
}

void TestRangeTrace::negativeRangesStayOnTheCentre() {
    QFETCH(int, blocking);
    QFETCH(int, smoothing);
    TPolarRecord record = RecordOf(-100.0);
    const TTraced traced = Trace400(record, Plot400(), blocking, smoothing);
    // A range of -100 counts as 0 in every combination, so no outline is drawn and Plotted is all
    // zero.
    QVERIFY(PixelsOf(traced.Image, Trace).empty());
    for (const double value : record.Plotted)
        QCOMPARE(value, 0.0);
}

void TestRangeTrace::zeroRecordCollapsesButMovesTheName() {
    TPolarRecord record; // a missing file: all zero, no name
    const TTraced traced = Trace400(record, Plot400(), Blocking3, SmoothedMore, 7);
    // An all-zero record leaves every pixel white, even the centre. The name row still advances by
    // LineHeight + 2.
    QCOMPARE(PixelsOf(traced.Image, QColor(Qt::white)).size(), std::size_t(400 * 400));
    QVERIFY(traced.LineHeight > 0);
    QCOMPARE(traced.NameTop, 7 + traced.LineHeight + 2);
}

void TestRangeTrace::nameIsWrittenInTheColour() {
    TPolarRecord record;
    record.FileName = QStringLiteral("polardata.bin");
    const TTraced traced = Trace400(record, Plot400(), BlockingNone, SmoothingNone, 30);
    // The ranges are 0, so the name is the only red ink. It must fit in the row from NameTop down.
    const QRect ink = BoundsOf(traced.Image, Trace);
    QVERIFY(!ink.isNull());
    QVERIFY(ink.left() >= 2);
    QVERIFY(ink.top() >= 30);
    QVERIFY(ink.bottom() < 30 + traced.LineHeight);
    QCOMPARE(traced.NameTop, 30 + traced.LineHeight + 2);
}

void TestRangeTrace::nonFiniteRanges() {
    TPolarRecord record = RecordOf(50.0);
    record.Latest.Ranges[60] = NaN;
    record.Latest.Ranges[120] = Inf;
    record.Latest.Ranges[200] = 1e308;
    record.Latest.Ranges[300] = -Inf;
    for (int smoothing = 0; smoothing <= 2; ++smoothing) {
        const TTraced traced = Trace400(record, Plot400(), BlockingNone, smoothing);
        const QImage &image = traced.Image;
        // Only red and white may appear, so non-finite values leave no pixels of any other colour.
        QCOMPARE(PixelsOf(image, Trace).size() + PixelsOf(image, Qt::white).size(),
                 std::size_t(400 * 400));
        // Infinite and huge ranges run off the image along their bearing (smoothed, along
        // the bearings they spread to).
        const auto spike = [&image](double bearing) {
            // Stays -1 when no bearing in the ±2° window finds ink.
            double farthest = -1.0;
            for (double b = bearing - 2.0; b <= bearing + 2.0; b += 1.0)
                farthest = std::max(farthest, InkRadius(image, Trace, Centre, b));
            return farthest;
        };
        // 199 pixels reaches the image border from the centre, so the spike runs off the image.
        QVERIFY(spike(120.0) >= 199.0);
        QVERIFY(spike(200.0) >= 199.0);
        // An ordinary bearing, at 50 × 0.9 = 45 pixels.
        QVERIFY(std::abs(InkRadius(image, Trace, Centre, 90.0) - 45.0) <= 1.5);
        // NaN and -inf count as 0: unsmoothed, the outline dips to the centre there.
        if (smoothing == SmoothingNone)
            QCOMPARE(PixelColour(image, 200, 200), Trace);
    }
}

QTEST_MAIN(TestRangeTrace)
#include "tst_rangetrace.moc"
