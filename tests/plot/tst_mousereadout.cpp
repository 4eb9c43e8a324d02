/*
 * Checks the text shown for the mouse over a polar plot: range and bearing from the centre, and
 * the point on the ground reached from a site. Cases build a TPlotGeometry with FrameGeometry or
 * by hand and pass pixel coordinates to MouseReadoutText or MousePositionText, which give no text
 * while the geometry describes no drawn plot.
 */
#include "Geodesy.h"
#include "MouseReadout.h"
#include "PlotFrame.h"

#include <QLocale>
#include <QTest>

#include <limits>

namespace {
// The degree sign is appended after the bearing in every expected readout.
const QString Degree = QStringLiteral("\u00B0");
}

class TestMouseReadout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale::c()); }
    void readout_data();
    void readout();
    void silentBeforeAnyPlot_data();
    void silentBeforeAnyPlot();
    void usesTheLocaleSeparator();
    void zeroScaleStaysDefined();
    void positionOnTheGround();
};

void TestMouseReadout::readout_data() {
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("expected");

    const QString nm = QStringLiteral("nm");
    const auto text = [](const char *range, const char *units, const char *bearing) {
        return QStringLiteral("Range: %1 %2  bearing: %3").arg(range, units, bearing) + Degree;
    };
    QTest::newRow("north") << QPoint(200, 110) << nm << text("100.0", "nm", "0.0");
    QTest::newRow("east") << QPoint(290, 200) << nm << text("100.0", "nm", "90.0");
    QTest::newRow("south") << QPoint(200, 290) << nm << text("100.0", "nm", "180.0");
    QTest::newRow("west") << QPoint(110, 200) << nm << text("100.0", "nm", "-90.0");
    // 63 pixels left and up is 63√2 = 89.1 pixels, which at 0.9 pixels per unit is 99.0 units.
    QTest::newRow("north-west") << QPoint(137, 137) << nm << text("99.0", "nm", "-45.0");
    // A cursor exactly on the centre reports range 0.0 with bearing 90.0, not 0.0.
    QTest::newRow("centre") << QPoint(200, 200) << nm << text("0.0", "nm", "90.0");
    // 90 pixels left and down is 127.3 / 0.9 = 141.4 units. The bearing reads 225.0 rather than
    // -135.0, while due west stays -90.0.
    QTest::newRow("south-west, not wrapped")
        << QPoint(110, 290) << nm << text("141.4", "nm", "225.0");
    QTest::newRow("km") << QPoint(200, 110) << QStringLiteral("km") << text("100.0", "km", "0.0");
    // Points off the image are still read: 450 pixels west of the centre is 500 units.
    QTest::newRow("outside the image") << QPoint(-250, 200) << nm << text("500.0", "nm", "-90.0");
}

void TestMouseReadout::readout() {
    QFETCH(QPoint, cursor);
    QFETCH(QString, units);
    QFETCH(QString, expected);

    const std::optional<QString> text =
        MouseReadoutText(cursor.x(), cursor.y(), FrameGeometry(400, 400, 200.0), units);
    // Checked first so that an empty result fails the test instead of being dereferenced below.
    QVERIFY(text.has_value());
    QCOMPARE(*text, expected);
}

void TestMouseReadout::silentBeforeAnyPlot_data() {
    QTest::addColumn<TPlotGeometry>("geometry");
    QTest::newRow("never drawn") << TPlotGeometry{};
    // A centre coordinate of zero on either axis counts as nothing drawn, even with a valid scale.
    QTest::newRow("centre x 0") << TPlotGeometry{0.9, 0.9, 0.0, 200.0};
    QTest::newRow("centre y 0") << TPlotGeometry{0.9, 0.9, 200.0, 0.0};
}

void TestMouseReadout::silentBeforeAnyPlot() {
    QFETCH(TPlotGeometry, geometry);
    QCOMPARE(MouseReadoutText(200, 110, geometry, QStringLiteral("nm")), std::nullopt);
}

void TestMouseReadout::usesTheLocaleSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(MouseReadoutText(137, 137, FrameGeometry(400, 400, 200.0), QStringLiteral("nm")),
             QStringLiteral("Range: 99,0 nm  bearing: -45,0") + Degree);
}

void TestMouseReadout::zeroScaleStaysDefined() {
    // A set with an infinite largest range is drawn at scale 0.
    const TPlotGeometry geometry = FrameGeometry(400, 400, std::numeric_limits<double>::infinity());
    QCOMPARE(geometry.ScaleX, 0.0);
    const QString nm = QStringLiteral("nm");
    // At scale 0 any offset from the centre divides to an infinite range, yet the bearing still
    // follows the pixel direction.
    QCOMPARE(MouseReadoutText(210, 190, geometry, nm),
             QStringLiteral("Range: inf nm  bearing: 45.0") + Degree);
    QCOMPARE(MouseReadoutText(190, 190, geometry, nm),
             QStringLiteral("Range: inf nm  bearing: -45.0") + Degree);
    const std::optional<QString> centre = MouseReadoutText(200, 200, geometry, nm);
    QVERIFY(centre.has_value());
    QVERIFY(centre->startsWith(QStringLiteral("Range: ")));
    // On the centre the offset is 0 over scale 0, so the range is NaN; only its presence is
    // checked.
    QVERIFY(centre->contains(QStringLiteral("nan")));
}

void TestMouseReadout::positionOnTheGround() {
    const TPlotGeometry geometry = FrameGeometry(400, 400, 200.0); // 0.9 px a unit, centre 200
    const TGeoSite site{-33.92, 18.42};
    QCOMPARE(MousePositionText(200, 110, geometry, QStringLiteral("nm"), std::nullopt),
             std::nullopt);
    // A geometry with nothing drawn gives no position even when a site is known.
    QCOMPARE(MousePositionText(200, 110, TPlotGeometry{}, QStringLiteral("nm"), site),
             std::nullopt);
    QCOMPARE(MousePositionText(200, 200, geometry, QStringLiteral("nm"), site),
             PositionText(-33.92, 18.42));
    // 100 units east: the point that far along the geodesic leaving the site at 90°.
    for (const QString &units : {QStringLiteral("nm"), QStringLiteral("km")}) {
        // 90 pixels east at 0.9 pixels per unit is 100 units, turned into metres for each unit, so
        // nm and km land at different points.
        const TGeoPoint east = PointAlongGeodesic(site, 90.0, 100.0 * MetresPerRangeUnit(units));
        QCOMPARE(MousePositionText(290, 200, geometry, units, site),
                 PositionText(east.Latitude, east.Longitude));
    }
}

QTEST_APPLESS_MAIN(TestMouseReadout)
#include "tst_mousereadout.moc"
