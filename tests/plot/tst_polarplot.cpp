/*
 * Renders whole polar plots through RenderPolarPlot and reads pixels back to check the frame, the
 * range traces drawn over it, the legend of file names and the geometry it reports. Each test
 * builds records with RecordOf and renders into a fresh image. It then reads colours through the
 * pixel probe helpers. RenderPolarPlot also fills each record's Plotted values and the
 * TPlotGeometry passed by reference, and the tests check those alongside the image. The last tests
 * cover degenerate input (a zero maximum, non-finite ranges, an empty size) and device pixel
 * ratios above 1.
 */
#include "Legend.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "PolarPlot.h"
#include "RangeTrace.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>
#include <QtMath>

#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QPoint Centre(200, 200);
const QColor Blue(0, 0, 255);
// Sentinels for the outlineRadius column. Both are negative, so neither can clash with a real
// radius.
constexpr double OnTheCentre = -1.0;
constexpr double OffTheImage = -2.0;

// The legend labels' colours, slot by slot.
TPlotOptions LegendOptions(int blocking = 0, int smoothing = 0) {
    TPlotOptions options;
    options.SlotColours = {QColor(0, 0, 255),   QColor(255, 0, 0),    QColor(0, 128, 0),
                           QColor(0, 0, 0),     QColor(128, 128, 0),  QColor(255, 99, 23),
                           QColor(128, 0, 128), QColor(128, 128, 128)};
    options.BlockingIndex = blocking;
    options.SmoothingIndex = smoothing;
    return options;
}

// Fills every bearing with one range and sets MaxRange to match. With a range of 0 the outline
// collapses, which the name tests rely on.
TPolarRecord RecordOf(double range, const QString &name = {}) {
    TPolarRecord record;
    record.FileName = name;
    record.Latest.Ranges.fill(range);
    record.MaxRange = range;
    return record;
}

// Height of the application font as measured on the image. Legend rows step by this height plus 2.
int LineHeight(const QImage &image) {
    return QFontMetrics(QGuiApplication::font(), &image).height();
}
} // namespace

class TestPolarPlot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshWhiteImageWithFrame();
    void traceLiesOverTheFrame();
    void namesStandOneLineApart();
    void ninthFileOnIsBlue();
    void writesPlottedWithTheOptions();
    void zeroMaximumDrawsAsThreeHundred();
    void nonFiniteRanges_data();
    void nonFiniteRanges();
    void emptyImage();
    void highResolution_data();
    void highResolution();
};

void TestPolarPlot::freshWhiteImageWithFrame() {
    std::vector<TPolarRecord> records;
    TPlotGeometry geometry;
    // A largest range of 200 in 400 pixels gives 0.9 pixels per unit centred at (200, 200). Point
    // (290, 200) lies on the 100 ring, and (200, 186) is range 15 due north, on the vertical
    // spoke.
    const QImage image = RenderPolarPlot(400, 400, records, 200.0, LegendOptions(), geometry);
    QCOMPARE(image.size(), QSize(400, 400));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(geometry.ScaleX, 0.9);
    QCOMPARE(geometry.ScaleY, 0.9);
    QCOMPARE(geometry.CentreX, 200.0);
    QCOMPARE(geometry.CentreY, 200.0);
    QCOMPARE(PixelColour(image, 290, 200), FrameColour);
    QCOMPARE(PixelColour(image, 200, 186), FrameColour);
    QCOMPARE(PixelColour(image, 200, 200), CrossColour);
    // The bottom-left corner is expected to keep the white background.
    QCOMPARE(PixelColour(image, 0, 399), QColor(Qt::white));
}

void TestPolarPlot::traceLiesOverTheFrame() {
    // A record at 100 runs along the 100 ring and across the spokes: it wins everywhere.
    std::vector<TPolarRecord> records{RecordOf(100.0)};
    TPlotGeometry geometry;
    const QImage image = RenderPolarPlot(400, 400, records, 200.0, LegendOptions(), geometry);
    // The trace is drawn after the frame, so the ring pixel at (290, 200) shows blue rather than
    // FrameColour.
    QCOMPARE(PixelColour(image, 290, 200), Blue);
    for (const double bearing : {0.0, 22.5, 45.0, 90.0, 200.0, 315.0})
        QVERIFY(std::abs(InkRadius(image, Blue, Centre, bearing) - 90.0) <= 1.5);
    QVERIFY(Encloses(image, Blue, Centre));
    // The trace does not reach the centre, so the cross stays visible there.
    QCOMPARE(PixelColour(image, 200, 200), CrossColour);
}

void TestPolarPlot::namesStandOneLineApart() {
    // Zero ranges collapse the outlines, so each slot colour's ink is only that file's name.
    std::vector<TPolarRecord> records{RecordOf(0.0, QStringLiteral("first.bin")),
                                      RecordOf(0.0, QStringLiteral("second.bin")),
                                      RecordOf(0.0, QStringLiteral("third.bin"))};
    TPlotGeometry geometry;
    const QImage image = RenderPolarPlot(400, 400, records, 200.0, LegendOptions(), geometry);
    const int h = LineHeight(image);
    const TPlotOptions options = LegendOptions();
    for (int i = 0; i < 3; ++i) {
        const QRect ink = BoundsOf(image, options.SlotColours[std::size_t(i)]);
        // Row i starts at y = 2 + i(h + 2): a 2-pixel top margin, then 2 pixels between rows.
        const int top = 2 + i * (h + 2);
        QVERIFY2(!ink.isNull(), qPrintable(records[std::size_t(i)].FileName));
        QVERIFY(ink.left() >= 2);
        QVERIFY(ink.top() >= top);
        QVERIFY(ink.bottom() < top + h);
    }
    // The names' opaque background hides the frame where it crosses them (the 315° spoke and
    // the 300 ring pass the top-left corner).
    const int width = QFontMetrics(QGuiApplication::font(), &image)
                          .horizontalAdvance(QStringLiteral("second.bin"));
    // Covers the rows of the second name, across the width of its text.
    for (int y = 2 + h + 2; y < 2 + 2 * h + 2; ++y)
        for (int x = 2; x < 2 + width; ++x)
            QVERIFY(PixelColour(image, x, y) != FrameColour);
    // The frame is still drawn elsewhere, so the check above cannot pass on a blank image.
    QVERIFY(!PixelsOf(image, FrameColour).empty());
}

void TestPolarPlot::ninthFileOnIsBlue() {
    // Ten files, file k (from 0) a circle of 9 (k + 1) pixels; the tenth lies on the 100 ring.
    std::vector<TPolarRecord> records;
    // File k has range 10(k + 1), which is drawn at 9(k + 1) pixels.
    for (int k = 0; k < 10; ++k)
        records.push_back(RecordOf(10.0 * (k + 1), QStringLiteral("file%1.bin").arg(k + 1)));
    TPlotGeometry geometry;
    const TPlotOptions options = LegendOptions();
    const QImage image = RenderPolarPlot(400, 400, records, 200.0, options, geometry);
    for (int k = 0; k < 10; ++k) {
        // Files past the eighth are all drawn blue rather than cycling through the slots, so the
        // tenth is not red.
        const QColor expected = k < 8 ? options.SlotColours[std::size_t(k)] : Blue;
        const double radius = InkRadius(image, expected, Centre, 30.0, 9.0 * (k + 1) + 3.0);
        QVERIFY2(std::abs(radius - 9.0 * (k + 1)) <= 1.5, qPrintable(QString::number(k)));
    }
    // Red (slot 1) only for the second file; blue for the first, ninth and tenth.
    QVERIFY(std::abs(InkRadius(image, options.SlotColours[1], Centre, 30.0) - 18.0) <= 1.5);
    QVERIFY(std::abs(InkRadius(image, Blue, Centre, 30.0) - 90.0) <= 1.5);
    // The tenth name, in blue, stands nine lines down.
    const int h = LineHeight(image);
    bool tenthName = false;
    // Searches row 9, from 2 + 9(h + 2) to just before the next gap, for any blue among the first
    // 100 columns.
    for (int y = 2 + 9 * (h + 2); y < 2 + 10 * (h + 2) - 2; ++y)
        for (int x = 2; x < 100; ++x)
            tenthName = tenthName || PixelColour(image, x, y) == Blue;
    QVERIFY(tenthName);
}

void TestPolarPlot::writesPlottedWithTheOptions() {
    std::vector<TPolarRecord> records{RecordOf(20.0), RecordOf(30.0)};
    records[0].Latest.Ranges[3] = 50.0;
    records[1].Latest.Ranges[12] = 70.0;
    TPlotGeometry geometry;
    // With Blocking10 and Smoothed, Plotted is expected to hold the blocked values without
    // smoothing.
    RenderPolarPlot(400, 400, records, 200.0, LegendOptions(Blocking10, Smoothed), geometry);
    // Bearing 3 at 50 lifts its whole block 0–9 to 50. Bearing 10 starts the next block at the
    // plain 20.
    for (int b = 0; b < 10; ++b)
        QCOMPARE(records[0].Plotted[std::size_t(b)], 50.0);
    QCOMPARE(records[0].Plotted[10], 20.0);
    // Bearing 12 lifts block 10–19 of the second record, and 20 begins a new block.
    QCOMPARE(records[1].Plotted[19], 70.0);
    QCOMPARE(records[1].Plotted[20], 30.0);
}

void TestPolarPlot::zeroMaximumDrawsAsThreeHundred() {
    // Every file missing: all-zero records and a largest range of 0.
    std::vector<TPolarRecord> missing{RecordOf(0.0), RecordOf(0.0)};
    std::vector<TPolarRecord> none;
    TPlotGeometry geometry;
    TPlotGeometry reference;
    // A largest range of 0 is drawn as 300. The image matches an empty set at 300, so the zero
    // records add nothing.
    const QImage image = RenderPolarPlot(400, 400, missing, 0.0, LegendOptions(), geometry);
    QCOMPARE(image, RenderPolarPlot(400, 400, none, 300.0, LegendOptions(), reference));
    // 0.9 × 200 / 300 = 0.6, which puts the 100 ring at x = 260 and the 300 ring at 380.
    QCOMPARE(geometry.ScaleX, 0.6);
    QCOMPARE(geometry.ScaleY, 0.6);
    QCOMPARE(PixelColour(image, 260, 200), FrameColour);
    QCOMPARE(PixelColour(image, 380, 200), FrameColour);
}

void TestPolarPlot::nonFiniteRanges_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("overallMax");
    QTest::addColumn<double>("outlineRadius"); // or OnTheCentre, OffTheImage

    // The reader's extent can only be as large as the ranges themselves.
    QTest::newRow("1e308 in a 1e308 set") << 1e308 << 1e308 << 180.0;
    // Non-finite largest ranges keep the outline on the centre. An infinite range in a finite set
    // leaves the image along its bearing.
    QTest::newRow("inf in an inf set") << Inf << Inf << OnTheCentre;
    QTest::newRow("nan in a nan set") << NaN << NaN << OnTheCentre;
    QTest::newRow("nan in a finite set") << NaN << 200.0 << OnTheCentre;
    QTest::newRow("inf in a finite set") << Inf << 200.0 << OffTheImage;
}

void TestPolarPlot::nonFiniteRanges() {
    QFETCH(double, value);
    QFETCH(double, overallMax);
    QFETCH(double, outlineRadius);

    // Each row is rendered under all three smoothing settings, without blocking.
    for (int smoothing = 0; smoothing <= 2; ++smoothing) {
        std::vector<TPolarRecord> records{RecordOf(value, QStringLiteral("odd.bin"))};
        TPlotGeometry geometry;
        const QImage image = RenderPolarPlot(400, 400, records, overallMax,
                                             LegendOptions(BlockingNone, smoothing), geometry);
        QCOMPARE(image.size(), QSize(400, 400));
        // Every pixel must be one of the four known colours, so non-finite values leave no other
        // colour behind.
        const std::size_t known =
            PixelsOf(image, Qt::white).size() + PixelsOf(image, FrameColour).size() +
            PixelsOf(image, CrossColour).size() + PixelsOf(image, Blue).size();
        QCOMPARE(known, std::size_t(400 * 400));
        QVERIFY(!PixelsOf(image, Blue).empty()); // at least the name

        // Bearing 135° points away from the top-left name. Here -1.0 stands for no blue found
        // along the ray.
        const double radius = InkRadius(image, Blue, Centre, 135.0);
        if (outlineRadius == OnTheCentre)
            QVERIFY(radius <= 1.5);
        else if (outlineRadius == OffTheImage)
            QCOMPARE(radius, -1.0);
        else
            QVERIFY(std::abs(radius - outlineRadius) <= 1.5);
    }
}

void TestPolarPlot::emptyImage() {
    std::vector<TPolarRecord> records{RecordOf(5.0)};
    // The geometry is non-zero on entry, so the check below shows RenderPolarPlot resets it for an
    // empty size.
    TPlotGeometry geometry{1.0, 1.0, 1.0, 1.0};
    const QImage image = RenderPolarPlot(0, 0, records, 5.0, LegendOptions(), geometry);
    QVERIFY(image.isNull());
    QCOMPARE(geometry.CentreX, 0.0); // the readout stays silent
    // Plotted is still filled although nothing is drawn.
    QCOMPARE(records[0].Plotted[100], 5.0);
}

void TestPolarPlot::highResolution_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("lineWidth"); // device pixels
    // At 1.25 a one-pixel line is one device pixel wide; at 1.5 and 2 it is two.
    QTest::newRow("1.25") << 1.25 << 1;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2") << 2.0 << 2;
}

void TestPolarPlot::highResolution() {
    QFETCH(qreal, ratio);
    QFETCH(int, lineWidth);
    std::vector<TPolarRecord> records{RecordOf(150.0, QStringLiteral("north.bin"))};
    records[0].Latest.Ranges[45] = 190.0; // a spike: slanted lines
    // RenderPolarPlot writes Plotted into its records, so the ratio-1 reference render gets its
    // own copy.
    std::vector<TPolarRecord> again = records;
    TPlotGeometry logical;
    const QImage one = RenderPolarPlot(200, 200, again, 200.0, LegendOptions(), logical);
    TPlotGeometry geometry;
    const QImage image =
        RenderPolarPlot(200, 200, records, 200.0, LegendOptions(), geometry, ratio);

    // The image has the device's pixels; the readout keeps logical ones.
    const int side = qCeil(200 * ratio);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(side / ratio, side / ratio));
    QCOMPARE(geometry.ScaleX, logical.ScaleX);
    QCOMPARE(geometry.CentreX, logical.CentreX);
    QCOMPARE(geometry.CentreY, logical.CentreY);

    // The point rule in device pixels: the 100 ring lies at 100 × scale × ratio from the centre.
    const QPointF centre(100 * ratio, 100 * ratio);
    const double ring = 100 * logical.ScaleX * ratio;
    const QPoint east(int(centre.x() + ring), int(centre.y()));
    QCOMPARE(PixelColour(image, east.x(), east.y()), FrameColour);
    // A vertical spoke is as wide as the ratio makes one logical pixel.
    int spokeWidth = 0;
    // Counts frame pixels across the vertical spoke, 60 logical pixels above the centre.
    for (int x = int(centre.x()) - 3; x <= int(centre.x()) + 3; ++x)
        spokeWidth += PixelColour(image, x, int(centre.y() - 60 * ratio)) == FrameColour;
    QCOMPARE(spokeWidth, lineWidth);
    // The cross keeps its 11 logical pixels a side.
    const QRect cross = BoundsOf(image, CrossColour);
    // Allows 2 device pixels of slack on each side length.
    QVERIFY2(std::abs(cross.width() - 11 * ratio) <= 2 &&
                 std::abs(cross.height() - 11 * ratio) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(cross.width()).arg(cross.height())));
    // The name is written as large as the ratio makes the font.
    const QRect name = BoundsOf(image, Blue).intersected(QRect(0, 0, side, int(20 * ratio)));
    const QRect oneName = BoundsOf(one, Blue).intersected(QRect(0, 0, 200, 20));
    QVERIFY2(
        std::abs(name.height() - oneName.height() * ratio) <= 2 * ratio,
        qPrintable(
            QStringLiteral("%1 high, %2 at ratio 1").arg(name.height()).arg(oneName.height())));

    // Finer than the ratio-1 picture enlarged: at ratio 2 a doubled picture is made of 2 × 2
    // blocks of one colour; this one's curves and letters cut through many blocks.
    if (ratio == 2.0) {
        // A nearest-neighbour upscale of the ratio-1 image must differ from the native render.
        QVERIFY(image != one.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        int mixed = 0;
        // Counts 2 × 2 blocks that are not of one colour. A doubled picture would have none.
        for (int y = 0; y + 1 < image.height(); y += 2)
            for (int x = 0; x + 1 < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                         image.pixel(x + 1, y + 1) != p;
            }
        QVERIFY2(mixed > 200, qPrintable(QString::number(mixed)));
    }
}

QTEST_MAIN(TestPolarPlot)
#include "tst_polarplot.moc"
