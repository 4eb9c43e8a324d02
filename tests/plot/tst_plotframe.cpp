#include "ImageCanvas.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "PointRule.h"

#include <QTest>

#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QColor White(Qt::white);

QImage DrawFrame(int size, double overallMax) {
    QImage image = FilledImage(size, size);
    TImageCanvas canvas(image);
    DrawPlotFrame(canvas, FrameGeometry(size, size, overallMax), overallMax);
    return image;
}
} // namespace

class TestPlotFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void ringsAtTheirRadii();
    void northSpokeAndCross();
    void diagonalSpokes();
    void onlyFrameColours();
    void zeroMaximumDrawsAsThreeHundred();
    void nonFiniteMaximumLeavesOnlyTheCross_data();
    void nonFiniteMaximumLeavesOnlyTheCross();
};

void TestPlotFrame::geometry_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("overallMax");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("centreY");

    QTest::newRow("400 square") << 400 << 400 << 200.0 << 0.9 << 0.9 << 200.0 << 200.0;
    QTest::newRow("odd size") << 401 << 401 << 200.0 << 0.90225 << 0.90225 << 200.5 << 200.5;
    QTest::newRow("not square") << 400 << 300 << 200.0 << 0.9 << 0.675 << 200.0 << 150.0;
    QTest::newRow("zero max as 300") << 400 << 400 << 0.0 << 0.6 << 0.6 << 200.0 << 200.0;
    QTest::newRow("negative zero max") << 400 << 400 << -0.0 << 0.6 << 0.6 << 200.0 << 200.0;
    QTest::newRow("infinite max") << 400 << 400 << Inf << 0.0 << 0.0 << 200.0 << 200.0;
}

void TestPlotFrame::geometry() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, overallMax);

    const TPlotGeometry g = FrameGeometry(width, height, overallMax);
    QTEST(g.ScaleX, "scaleX");
    QTEST(g.ScaleY, "scaleY");
    QTEST(g.CentreX, "centreX");
    QTEST(g.CentreY, "centreY");
}

void TestPlotFrame::ringsAtTheirRadii() {
    const QImage image = DrawFrame(400, 200.0);
    const QPoint centre(200, 200);
    // 100 and 200 rings at 90 and 180 pixels, the 300 ring only in the corners (270 pixels).
    QCOMPARE(PixelColour(image, 290, 200), FrameColour);
    QCOMPARE(PixelColour(image, 380, 200), FrameColour);
    QCOMPARE(PixelColour(image, 200, 290), FrameColour);
    QCOMPARE(PixelColour(image, 20, 200), FrameColour);
    // Each ring closes on its first point: no gap beside the top of the 100 ring.
    QCOMPARE(PixelColour(image, 199, 110), FrameColour);
    QCOMPARE(PixelColour(image, 200, 110), FrameColour);
    for (const double bearing : {10.0, 80.0, 100.0, 170.0, 190.0, 260.0, 280.0, 350.0}) {
        const QString where = QString::number(bearing);
        QVERIFY2(std::abs(InkRadius(image, FrameColour, centre, bearing, 135.0) - 90.0) <= 1.5,
                 qPrintable(where));
        QVERIFY2(std::abs(InkRadius(image, FrameColour, centre, bearing) - 180.0) <= 1.5,
                 qPrintable(where));
    }
    QVERIFY(std::abs(InkRadius(image, FrameColour, centre, 44.0) - 270.0) <= 1.5);
    // Between the rings and off the spokes stays white.
    QCOMPARE(PixelColour(image, 335, 210), White);
    QCOMPARE(PixelColour(image, 250, 210), White);
}

void TestPlotFrame::northSpokeAndCross() {
    const QImage image = DrawFrame(400, 200.0);
    // The north spoke runs from (200, 186), 13.5 pixels truncated, off the top edge.
    for (int y = 0; y <= 186; ++y)
        QCOMPARE(PixelColour(image, 200, y), FrameColour);
    for (int y = 187; y < 195; ++y)
        QCOMPARE(PixelColour(image, 200, y), White);
    // Each arm of the cross is 11 pixels centred on (200, 200).
    for (int t = -5; t <= 5; ++t) {
        QCOMPARE(PixelColour(image, 200 + t, 200), CrossColour);
        QCOMPARE(PixelColour(image, 200, 200 + t), CrossColour);
    }
    QCOMPARE(PixelsOf(image, CrossColour).size(), std::size_t(21));
    QCOMPARE(BoundsOf(image, CrossColour), QRect(195, 195, 11, 11));
    // The east spoke starts at 213 (213.5 truncated) and leaves the image. Its far end is
    // (470, 199), cos 90° being 6e-17 in doubles, so it need not stay on row 200.
    QCOMPARE(PixelColour(image, 212, 200), White);
    QCOMPARE(PixelColour(image, 213, 200), FrameColour);
    QVERIFY(InkRadius(image, FrameColour, QPoint(200, 200), 90.0) >= 199.0);
}

void TestPlotFrame::diagonalSpokes() {
    // 13.5 × sin 45° = 9.55 and 270 × sin 45° = 190.9 pixels: exact diagonals from 9 to 190.
    const QImage image = DrawFrame(400, 200.0);
    for (int t = 0; t <= 180; ++t) {
        QCOMPARE(PixelColour(image, 209 + t, 190 - t), FrameColour); // 45°
        QCOMPARE(PixelColour(image, 209 + t, 209 + t), FrameColour); // 135°
        QCOMPARE(PixelColour(image, 190 - t, 209 + t), FrameColour); // 225°
        QCOMPARE(PixelColour(image, 190 - t, 190 - t), FrameColour); // 315°
    }
    QCOMPARE(PixelColour(image, 208, 191), White);
    // The 22.5° spoke: 16 spokes in all.
    QVERIFY(std::abs(InkRadius(image, FrameColour, QPoint(200, 200), 22.5) -
                     200.0 / std::cos(22.5 * DegreesToRadians)) <= 1.5);
}

void TestPlotFrame::onlyFrameColours() {
    const QImage image = DrawFrame(400, 200.0);
    const std::size_t total = PixelsOf(image, White).size() + PixelsOf(image, FrameColour).size() +
                              PixelsOf(image, CrossColour).size();
    QCOMPARE(total, std::size_t(400 * 400));
}

void TestPlotFrame::zeroMaximumDrawsAsThreeHundred() {
    const QImage zero = DrawFrame(400, 0.0);
    QCOMPARE(zero, DrawFrame(400, 300.0));
    QCOMPARE(zero, DrawFrame(400, -0.0));
    // Scale 0.6: rings at 60, 120 and 180 pixels, the north spoke from r = 15 (9 pixels).
    QCOMPARE(PixelColour(zero, 260, 200), FrameColour);
    QCOMPARE(PixelColour(zero, 320, 200), FrameColour);
    QCOMPARE(PixelColour(zero, 380, 200), FrameColour);
    QCOMPARE(PixelColour(zero, 200, 191), FrameColour);
    QCOMPARE(PixelColour(zero, 200, 192), White);
}

void TestPlotFrame::nonFiniteMaximumLeavesOnlyTheCross_data() {
    QTest::addColumn<double>("overallMax");
    QTest::newRow("inf") << Inf;
    QTest::newRow("nan") << NaN;
}

void TestPlotFrame::nonFiniteMaximumLeavesOnlyTheCross() {
    // Scale 0 (or NaN) puts every ring and spoke point on the centre: nothing but the cross.
    QFETCH(double, overallMax);
    const QImage image = DrawFrame(400, overallMax);
    QCOMPARE(PixelsOf(image, CrossColour).size(), std::size_t(21));
    QCOMPARE(PixelsOf(image, White).size(), std::size_t(400 * 400 - 21));
}

QTEST_MAIN(TestPlotFrame)
#include "tst_plotframe.moc"
