// The view of the plot as plain functions: zoom about a pixel, pan, the way back to the design,
// the rings of a zoomed view, the measuring line, and the drawing that follows the view.

#include "MouseReadout.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "PlotView.h"
#include "PolarPlot.h"

#include <QTest>

#include <cmath>

namespace {

// The design of a 400 × 400 plot whose largest range is 200: 0.9 px per unit, centre (200, 200).
const TPlotGeometry Design = FrameGeometry(400, 400, 200.0);

TPolarRecord RecordOf(double range) {
    TPolarRecord record;
    record.Latest.Ranges.fill(range);
    record.MaxRange = range;
    return record;
}

QImage Drawn(const TPlotView &view, bool fitRings = false, TPlotGeometry *geometry = nullptr) {
    std::vector<TPolarRecord> records{RecordOf(150.0)};
    TPlotOptions options;
    options.SlotColours.fill(QColor(0, 0, 255));
    options.Marks.FitRings = fitRings;
    options.View = view;
    TPlotGeometry shown;
    QImage image = RenderPolarPlot(400, 400, records, 200.0, options, shown);
    if (geometry)
        *geometry = shown;
    return image;
}

bool Near(QPointF a, QPointF b, double tolerance = 1e-9) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

class TestPlotView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zoomKeepsThePointUnderTheMouse_data();
    void zoomKeepsThePointUnderTheMouse();
    void zoomIsBoundedAndComesBackToTheDesign();
    void panMovesThePictureByThePixels();
    void panStaysWithinReach();
    void designGeometryBack();
    void zoomStatement();
    void drawingFollowsTheView();
    void ringsOfAZoomedView();
    void measuringLine_data();
    void measuringLine();
};

void TestPlotView::zoomKeepsThePointUnderTheMouse_data() {
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("steps");
    QTest::newRow("in at the centre") << QPointF(200, 200) << ZoomStep << 1;
    QTest::newRow("in off the centre") << QPointF(290, 137) << ZoomStep << 3;
    QTest::newRow("out at a corner") << QPointF(3, 397) << 1.0 / ZoomStep << 4;
    QTest::newRow("a fraction of a notch") << QPointF(121, 310) << std::pow(ZoomStep, 0.3) << 5;
}

void TestPlotView::zoomKeepsThePointUnderTheMouse() {
    QFETCH(QPointF, pixel);
    QFETCH(double, factor);
    QFETCH(int, steps);
    TPlotView view;
    // Panned first, so that the zoom works from a moved view too.
    view = Panned(view, Design, QPointF(-37, 21));
    const QPointF under = PlotPointAt(pixel, ViewGeometry(Design, view));
    const QString readout =
        *MouseReadoutText(int(pixel.x()), int(pixel.y()), ViewGeometry(Design, view), "nm");
    for (int i = 0; i < steps; ++i) {
        const TPlotView zoomed = ZoomedAbout(view, Design, pixel, factor);
        QVERIFY(std::abs(zoomed.Zoom - view.Zoom * factor) < 1e-12);
        view = zoomed;
        QVERIFY(Near(PlotPointAt(pixel, ViewGeometry(Design, view)), under, 1e-9));
    }
    // The readout there says the same range and bearing.
    QCOMPARE(*MouseReadoutText(int(pixel.x()), int(pixel.y()), ViewGeometry(Design, view), "nm"),
             readout);
}

void TestPlotView::zoomIsBoundedAndComesBackToTheDesign() {
    TPlotView view;
    for (int i = 0; i < 40; ++i)
        view = ZoomedAbout(view, Design, QPointF(200, 200), ZoomStep);
    QCOMPARE(view.Zoom, MaxZoom);
    for (int i = 0; i < 60; ++i)
        view = ZoomedAbout(view, Design, QPointF(200, 200), 1.0 / ZoomStep);
    QCOMPARE(view.Zoom, MinZoom);
    // In and out again about the image's centre: the design's view exactly, every pixel as
    // without a view.
    TPlotView back;
    for (int i = 0; i < 7; ++i)
        back = ZoomedAbout(back, Design, QPointF(200, 200), ZoomStep);
    for (int i = 0; i < 7; ++i)
        back = ZoomedAbout(back, Design, QPointF(200, 200), 1.0 / ZoomStep);
    QVERIFY(back.IsDesign());
    QCOMPARE(Drawn(back), Drawn(TPlotView()));
    // And about a pixel off the centre, with steps of any size.
    back = TPlotView();
    for (const double factor : {ZoomStep, std::pow(ZoomStep, 0.7), 3.1})
        back = ZoomedAbout(back, Design, QPointF(97, 311), factor);
    for (const double factor : {1.0 / 3.1, 1.0 / ZoomStep, std::pow(ZoomStep, -0.7)})
        back = ZoomedAbout(back, Design, QPointF(97, 311), factor);
    QVERIFY(back.IsDesign());
    // A useless design (nothing drawn yet) leaves the view alone.
    QCOMPARE(ZoomedAbout(TPlotView(), TPlotGeometry(), QPointF(1, 1), 2.0).Zoom, 1.0);
}

void TestPlotView::panMovesThePictureByThePixels() {
    TPlotView view = ZoomedAbout(TPlotView(), Design, QPointF(250, 180), 2.0);
    const QPointF point(40.0, -25.0);
    const QPointF before = PixelOf(point, ViewGeometry(Design, view));
    view = Panned(view, Design, QPointF(30, -12));
    QVERIFY(Near(PixelOf(point, ViewGeometry(Design, view)), before + QPointF(30, -12)));
    QCOMPARE(view.Zoom, 2.0);
}

void TestPlotView::panStaysWithinReach() {
    // However far the drag, the image's centre stays within what the design shows.
    const TPlotView view = Panned(TPlotView(), Design, QPointF(-100000, 50000));
    const double reach = FocusReach(Design);
    QVERIFY(std::abs(reach - std::hypot(200 / 0.9, 200 / 0.9)) < 1e-9);
    QVERIFY(std::hypot(view.Focus.x(), view.Focus.y()) <= reach * (1 + 1e-12));
    QVERIFY(view.Focus.x() > 0 && view.Focus.y() > 0); // dragged left and down: east and north
}

void TestPlotView::designGeometryBack() {
    TPlotView view = ZoomedAbout(TPlotView(), Design, QPointF(77, 301), 3.3);
    view = Panned(view, Design, QPointF(12, 40));
    const TPlotGeometry back = DesignGeometry(ViewGeometry(Design, view), view);
    QVERIFY(std::abs(back.ScaleX - Design.ScaleX) < 1e-12);
    QVERIFY(std::abs(back.CentreX - Design.CentreX) < 1e-9);
    QVERIFY(std::abs(back.CentreY - Design.CentreY) < 1e-9);
}

void TestPlotView::zoomStatement() {
    TPlotView view;
    QCOMPARE(ZoomStatement(view), QString());
    view.Zoom = std::pow(ZoomStep, 4);
    QCOMPARE(ZoomStatement(view), QStringLiteral("×2.4"));
    view.Zoom = 1.0 / ZoomStep;
    QCOMPARE(ZoomStatement(view), QStringLiteral("×0.8"));
    // Moved at the design's scale: still not the design's view.
    view = Panned(TPlotView(), Design, QPointF(5, 0));
    QCOMPARE(ZoomStatement(view), QStringLiteral("×1.0"));
}

void TestPlotView::drawingFollowsTheView() {
    const QColor ring = FrameColour;
    TPlotGeometry shown;
    TPlotView view;
    view.Zoom = 2.0;
    view.Focus = QPointF(50.0, 0.0); // the point 50 east of the centre at the image's centre
    const QImage image = Drawn(view, false, &shown);
    QCOMPARE(shown.ScaleX, 1.8);
    QCOMPARE(shown.CentreX, 200.0 - 90.0);
    // The design's 100 ring keeps its range: 180 px from the moved centre, straight down.
    QCOMPARE(PixelColour(image, 110, 200 + 180), ring);
    // The outline at 150 runs 270 px from the centre: out to x = 380 at bearing 90.
    QCOMPARE(BoundsOf(image, QColor(0, 0, 255)).right(), 380);
    // The statement says the zoom, written in black under the (empty) name.
    QVERIFY(!PixelsOf(image.copy(0, 0, 60, 40), Qt::black).empty());
    QVERIFY(PixelsOf(Drawn(TPlotView()).copy(0, 0, 60, 40), Qt::black).empty());
}

void TestPlotView::ringsOfAZoomedView() {
    TScaleMarks marks;
    TPlotView view;
    view.Zoom = 4.0; // 3.6 px per unit: 50 units reach the design's radius
    const TPlotGeometry shown = ViewGeometry(Design, view);
    const TVisibleRanges visible = VisibleRanges(shown, 400, 400);
    QCOMPARE(visible.Nearest, 0.0);
    QVERIFY(std::abs(visible.Radius - 50.0) < 1e-9);
    QVERIFY(std::abs(visible.Farthest - std::hypot(200, 200) / 3.6) < 1e-9);
    // The design's rings keep their ranges; the spokes reach past the corners.
    TRingScale rings = ViewRingScale(marks, 200.0, view, shown, 400, 400);
    QCOMPARE(rings.Ranges, (std::vector<double>{100, 200, 300}));
    QVERIFY(rings.SpokeOuter >= 1.5 * 200.0);
    // Rings that fit fit what is visible: every 10 out to the corners.
    marks.FitRings = true;
    rings = ViewRingScale(marks, 200.0, view, shown, 400, 400);
    QCOMPARE(rings.Ranges, (std::vector<double>{10, 20, 30, 40, 50, 60, 70}));
    // Moved away, the rings start at the nearest visible one.
    view.Focus = QPointF(0.0, 120.0);
    const TPlotGeometry moved = ViewGeometry(Design, view);
    rings = ViewRingScale(marks, 200.0, view, moved, 400, 400);
    QVERIFY(VisibleRanges(moved, 400, 400).Nearest > 60.0);
    QCOMPARE(rings.Ranges.front(), 70.0);
    QVERIFY(rings.SpokeOuter >= VisibleRanges(moved, 400, 400).Farthest);
    // The design's view: the rings as chosen, the spokes as designed.
    rings = ViewRingScale(marks, 200.0, TPlotView(), Design, 400, 400);
    QCOMPARE(rings.Ranges, FittedRingScale(200.0).Ranges);
    QCOMPARE(rings.SpokeOuter, 0.0);
}

void TestPlotView::measuringLine_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("text");
    QTest::newRow("north-east") << QPointF(0, 0) << QPointF(3, 4)
                                << QStringLiteral("Length: 5.0 nm  bearing: 36.9°");
    QTest::newRow("due east") << QPointF(-10, 5) << QPointF(90, 5)
                              << QStringLiteral("Length: 100.0 nm  bearing: 90.0°");
    QTest::newRow("due south") << QPointF(10, 50) << QPointF(10, -20)
                               << QStringLiteral("Length: 70.0 nm  bearing: 180.0°");
    QTest::newRow("west, not -90")
        << QPointF(0, 0) << QPointF(-12.5, 0) << QStringLiteral("Length: 12.5 nm  bearing: 270.0°");
    QTest::newRow("north-west") << QPointF(1, 1) << QPointF(0, 2)
                                << QStringLiteral("Length: 1.4 nm  bearing: 315.0°");
    QTest::newRow("no length") << QPointF(7, 7) << QPointF(7, 7)
                               << QStringLiteral("Length: 0.0 nm  bearing: 0.0°");
}

void TestPlotView::measuringLine() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QString, text);
    QCOMPARE(MeasureText(from, to, "nm"), text);
    const double bearing = MeasureBearing(from, to);
    QVERIFY(bearing >= 0.0 && bearing < 360.0);
}

QTEST_MAIN(TestPlotView)
#include "tst_plotview.moc"
