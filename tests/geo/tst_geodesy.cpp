#include "Geodesy.h"
#include "ValueFormat.h"

#include <GeographicLib/Geodesic.hpp>

#include <QTest>

class TestGeodesy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pointAlongTheGeodesic();
    void plotPointsAreRangesOnTheGround_data();
    void plotPointsAreRangesOnTheGround();
    void lengthOfAMeasuringLine_data();
    void lengthOfAMeasuringLine();
    void groundTextOfAPlotLine();
};

void TestGeodesy::pointAlongTheGeodesic() {
    // 100 nm north-east of Amsterdam, as worked out independently of this library's build.
    const TGeoPoint point = PointAlongGeodesic({52.37, 4.90}, 45.0, 185200.0);
    QVERIFY(qAbs(point.Latitude - 53.530612989) < 1e-9);
    QVERIFY(qAbs(point.Longitude - 6.874985821) < 1e-9);
    // Across the date line the longitude comes back into -180 to 180.
    const TGeoPoint east = PointAlongGeodesic({0.0, 179.5}, 90.0, 200000.0);
    QVERIFY(east.Longitude < -178.0 && east.Longitude > -180.0);
}

void TestGeodesy::plotPointsAreRangesOnTheGround_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("bearing");
    QTest::newRow("nm north") << QStringLiteral("nm") << 150.0 << 0.0;
    QTest::newRow("km south-west") << QStringLiteral("km") << 420.5 << 225.0;
    QTest::newRow("nm, a negative bearing") << QStringLiteral("nm") << 37.25 << -90.0;
}

void TestGeodesy::plotPointsAreRangesOnTheGround() {
    QFETCH(QString, units);
    QFETCH(double, range);
    QFETCH(double, bearing);
    const TGeoSite site{-33.92, 18.42};
    const TGeoPoint point = PlotPointOnGround(site, range, bearing, MetresPerRangeUnit(units));
    double metres = 0.0;
    double azimuth1 = 0.0;
    double azimuth2 = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(site.Latitude, site.Longitude, point.Latitude,
                                             point.Longitude, metres, azimuth1, azimuth2);
    QVERIFY(qAbs(metres - range * MetresPerRangeUnit(units)) < 1e-6);
    const double turn = std::remainder(azimuth1 - bearing, 360.0);
    QVERIFY(qAbs(turn) < 1e-9);
}

void TestGeodesy::lengthOfAMeasuringLine_data() {
    QTest::addColumn<double>("range1");
    QTest::addColumn<double>("bearing1");
    QTest::addColumn<double>("range2");
    QTest::addColumn<double>("bearing2");
    QTest::addColumn<double>("metres"); // known, or -1 to check symmetry alone
    // Along one geodesic through the site the ground length is the difference or the sum.
    QTest::newRow("out along a bearing") << 50.0 << 30.0 << 200.0 << 30.0 << 150.0 * 1852.0;
    QTest::newRow("through the site") << 80.0 << 100.0 << 120.0 << 280.0 << 200.0 * 1852.0;
    QTest::newRow("from the site") << 0.0 << 0.0 << 75.5 << 313.0 << 75.5 * 1852.0;
    QTest::newRow("across") << 100.0 << 0.0 << 100.0 << 90.0 << -1.0;
}

void TestGeodesy::lengthOfAMeasuringLine() {
    QFETCH(double, range1);
    QFETCH(double, bearing1);
    QFETCH(double, range2);
    QFETCH(double, bearing2);
    QFETCH(double, metres);
    const TGeoSite site{60.1, 24.9};
    const double length =
        GeodesicLength(site, range1, bearing1, range2, bearing2, MetresPerNauticalMile);
    const double back =
        GeodesicLength(site, range2, bearing2, range1, bearing1, MetresPerNauticalMile);
    QVERIFY(qAbs(length - back) < 1e-6);
    if (metres >= 0.0) {
        QVERIFY2(qAbs(length - metres) < 1e-3, qPrintable(QString::number(length, 'f', 4)));
    } else {
        // Two points 100 nm out at right angles: a little less than the plane's 141.4 nm on an
        // Earth that curves, and well more than the 100 nm out.
        QVERIFY(length > 140.0 * 1852.0 && length < 141.43 * 1852.0);
    }
}

QTEST_GUILESS_MAIN(TestGeodesy)
#include "tst_geodesy.moc"

void TestGeodesy::groundTextOfAPlotLine() {
    // From 100 nm east of the site to 100 nm west: through the site, 200 nm on the ground. From
    // north to east at 1,000 km: the geodesic between them, a little shorter than the plot's
    // chord of 1,414 km.
    const TGeoSite site{52.37, 4.90};
    QCOMPARE(PlotLineGroundText(site, {100.0, 0.0}, {-100.0, 0.0}, QStringLiteral("nm")),
             QStringLiteral("ground: 200.0 nm"));
    const QString across =
        PlotLineGroundText(site, {0.0, 1000.0}, {1000.0, 0.0}, QStringLiteral("km"));
    const double direct = GeodesicLength(site, 1000.0, 0.0, 1000.0, 90.0, MetresPerKilometre);
    QVERIFY2(direct > 1.3e6 && direct < 1.414e6, qPrintable(QString::number(direct)));
    QString expected = QStringLiteral("ground: ");
    AppendFixed1(expected, direct / 1000.0, LocaleDecimalPoint());
    QCOMPARE(across, expected + QStringLiteral(" km"));
}
