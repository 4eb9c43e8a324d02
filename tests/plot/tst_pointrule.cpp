/*
 * Table-driven Qt tests for the rule that turns a range and a bearing into an image pixel, and for
 * the truncation that rule relies on. PolarPoint is checked on a 400 × 400 frame with 0.9 pixels
 * per unit, where 0° points up and bearings run clockwise. TruncatedPixel is checked on its own
 * for truncation toward zero, clamping and the NaN fallback.
 */
#include "PlotFrame.h"
#include "PointRule.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The 400 × 400 plot of a set whose largest range is 200: scale 0.9, centre (200, 200).
TPlotGeometry Plot400() {
    return FrameGeometry(400, 400, 200.0);
}
} // namespace

class TestPointRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void point_data();
    void point();
    void truncatedPixel_data();
    void truncatedPixel();
};

void TestPointRule::point_data() {
    QTest::addColumn<TPlotGeometry>("geometry");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<QPoint>("expected");

    const TPlotGeometry plot = Plot400();
    // North subtracts from y: 200 − 100 × 0.9 = 110. East adds to x instead.
    QTest::newRow("north") << plot << 100.0 << 0.0 << QPoint(200, 110);
    QTest::newRow("east") << plot << 100.0 << 90.0 << QPoint(290, 200);
    QTest::newRow("south") << plot << 100.0 << 180.0 << QPoint(200, 290);
    QTest::newRow("west") << plot << 100.0 << 270.0 << QPoint(110, 200);
    // sin 360° is -2.4e-16 in doubles: 200 - 2.2e-14 truncates to 199. Bearings are not reduced.
    QTest::newRow("full turn") << plot << 100.0 << 360.0 << QPoint(199, 110);
    // Range 15 at 0.9 is 13.5 pixels, so y = 186.5, which truncates to 186.
    QTest::newRow("spoke start") << plot << 15.0 << 0.0 << QPoint(200, 186);
    QTest::newRow("zero range") << plot << 0.0 << 123.0 << QPoint(200, 200);
    // 200.9 and 199.1: truncated, not rounded.
    QTest::newRow("fraction dropped") << plot << 1.0 << 90.0 << QPoint(200, 200);
    QTest::newRow("fraction dropped west") << plot << 1.0 << 270.0 << QPoint(199, 200);
    // 100 × 0.9 × sin 45° ≈ 63.64, so x = 263.64 and y = 136.36, and both are truncated.
    QTest::newRow("diagonal") << plot << 100.0 << 45.0 << QPoint(263, 136);
    // With half the height, the expected y of 145 fits a centre row of 100 and 0.45 pixels per
    // unit.
    QTest::newRow("not square") << FrameGeometry(400, 200, 200.0) << 100.0 << 180.0
                                << QPoint(200, 145);

    // Left of and above the image: -5.5 truncates toward zero to -5, not down to -6.
    const TPlotGeometry small{1.0, 1.0, 10.0, 10.0};
    QTest::newRow("negative x toward zero") << small << 15.5 << 270.0 << QPoint(-5, 10);
    QTest::newRow("negative y toward zero") << small << 15.5 << 0.0 << QPoint(10, -5);

    // Huge and infinite ranges stay finite and keep their direction; NaN sits on the centre.
    QTest::newRow("inf east") << plot << Inf << 90.0 << QPoint(1000200, 199);
    QTest::newRow("inf north") << plot << Inf << 0.0 << QPoint(200, -999800);
    QTest::newRow("-inf north") << plot << -Inf << 0.0 << QPoint(200, 1000200);
    QTest::newRow("1e308 south") << plot << 1e308 << 180.0 << QPoint(200, 1000200);
    QTest::newRow("-1e308 west") << plot << -1e308 << 270.0 << QPoint(1000200, 199);
    QTest::newRow("nan") << plot << NaN << 45.0 << QPoint(200, 200);
    // Scale 0 keeps even an infinite range on the centre instead of giving a NaN offset.
    QTest::newRow("inf at scale 0")
        << TPlotGeometry{0.0, 0.0, 200.0, 200.0} << Inf << 30.0 << QPoint(200, 200);
    QTest::newRow("nan bearing") << plot << 100.0 << NaN << QPoint(200, 200);
}

void TestPointRule::point() {
    QFETCH(TPlotGeometry, geometry);
    QFETCH(double, range);
    QFETCH(double, bearing);
    QFETCH(QPoint, expected);

    QCOMPARE(PolarPoint(range, bearing, geometry), expected);
}

void TestPointRule::truncatedPixel_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fallback");
    QTest::addColumn<int>("expected");

    QTest::newRow("positive fraction") << 12.99 << 0.0 << 12;
    QTest::newRow("negative fraction") << -12.99 << 0.0 << -12;
    // -0.5 truncates to 0, not to -1.
    QTest::newRow("just below zero") << -0.5 << 0.0 << 0;
    // Magnitudes past the clamp, infinities included, are expected at ±2000000.
    QTest::newRow("huge") << 1e308 << 0.0 << 2000000;
    QTest::newRow("-huge") << -1e308 << 0.0 << -2000000;
    QTest::newRow("inf") << Inf << 0.0 << 2000000;
    QTest::newRow("-inf") << -Inf << 0.0 << -2000000;
    // A NaN value takes the fallback, which is itself truncated (200.5 → 200). A NaN fallback
    // gives 0.
    QTest::newRow("nan takes the fallback") << NaN << 200.5 << 200;
    QTest::newRow("nan fallback") << NaN << NaN << 0;
}

void TestPointRule::truncatedPixel() {
    QFETCH(double, value);
    QFETCH(double, fallback);
    QFETCH(int, expected);

    QCOMPARE(TruncatedPixel(value, fallback), expected);
}

QTEST_APPLESS_MAIN(TestPointRule)
#include "tst_pointrule.moc"
