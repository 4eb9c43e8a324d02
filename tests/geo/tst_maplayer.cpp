#include "Geodesy.h"
#include "MapData.h"
#include "MapLayer.h"
#include "PlotFrame.h"
#include "PolarPlot.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <stdexcept>

namespace {

// Measured on Linux.
constexpr qsizetype ExpectedAmsterdamPixels = 7586;

constexpr int Side = 800;

// A plot of no file at the design's scale (300 nm at 45 per cent of the width), on the map
// around `site`.
QImage MapPlot(const TGeoSite &site, double metresPerUnit = MetresPerNauticalMile) {
    std::vector<TPolarRecord> none;
    TPlotOptions options;
    options.Background = MapBackground(site, metresPerUnit);
    TPlotGeometry geometry;
    return RenderPolarPlot(Side, Side, none, 0.0, options, geometry);
}

qsizetype MapPixels(const QImage &image) {
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == MapColour ? 1 : 0;
    return count;
}

} // namespace

class TestMapLayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesQuantizedArcs();
    void decodesPlainArcsAndSplitsAtBadPoints();
    void refusesWhatIsNoTopology_data();
    void refusesWhatIsNoTopology();
    void builtInMapIsLoaded();
    void projectsRangeAndBearing();
    void projectsOnlyWhatIsWithinReach();
    void drawnForACoastalSite();
    void absentInOpenOcean();
    void drawnUnderTheFrame();
};

void TestMapLayer::decodesQuantizedArcs() {
    // Positions are deltas of integers, scaled and translated into degrees.
    const QByteArray json = R"({"type":"Topology","objects":{},
        "transform":{"scale":[0.5,0.25],"translate":[-10,40]},
        "arcs":[[[20,40],[2,0],[0,-4]],[[0,0],[1,1]]]})";
    const TMapLines lines = DecodeTopoJson(json);
    QCOMPARE(lines.Arcs.size(), std::size_t(2));
    QCOMPARE(lines.PointCount, 5);
    const auto &first = lines.Arcs[0];
    QCOMPARE(first.size(), std::size_t(3));
    QCOMPARE(first[0].Longitude, 0.0);
    QCOMPARE(first[0].Latitude, 50.0);
    QCOMPARE(first[1].Longitude, 1.0);
    QCOMPARE(first[2].Latitude, 49.0);
    // The unit vector of 50° N 0° E.
    QVERIFY(qAbs(first[0].Z - std::sin(50.0 * M_PI / 180.0)) < 1e-12);
    QVERIFY(qAbs(first[0].Y) < 1e-12);
    QCOMPARE(lines.Arcs[1][1].Longitude, -9.5);
}

void TestMapLayer::decodesPlainArcsAndSplitsAtBadPoints() {
    const QByteArray json = R"({"type":"Topology","objects":{},
        "arcs":[[[1,2],[3,4],[400,4],[5,6],[7,8]],[[1,1]],[[0,0],"x",[2,2],[3,3]]]})";
    const TMapLines lines = DecodeTopoJson(json);
    // The point beyond 180° splits the first arc; lone points make no line.
    QCOMPARE(lines.Arcs.size(), std::size_t(3));
    QCOMPARE(lines.Arcs[0].size(), std::size_t(2));
    QCOMPARE(lines.Arcs[1][0].Longitude, 5.0);
    QCOMPARE(lines.Arcs[1][1].Latitude, 8.0);
    QCOMPARE(lines.Arcs[2].size(), std::size_t(2));
}

void TestMapLayer::refusesWhatIsNoTopology_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray("{\"type\":") << QStringLiteral("not JSON");
    QTest::newRow("GeoJSON") << QByteArray(R"({"type":"FeatureCollection","features":[]})")
                             << QStringLiteral("\"Topology\"");
    QTest::newRow("no arcs") << QByteArray(R"({"type":"Topology","objects":{}})")
                             << QStringLiteral("no arcs");
    QTest::newRow("half a transform")
        << QByteArray(R"({"type":"Topology","arcs":[],"transform":{"scale":[1,1]}})")
        << QStringLiteral("transform");
}

void TestMapLayer::refusesWhatIsNoTopology() {
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    try {
        DecodeTopoJson(json);
        QFAIL("decoded");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
    }
}

void TestMapLayer::builtInMapIsLoaded() {
    const TMapLines &map = BuiltInMap();
    QVERIFY(map.Arcs.size() > 1000);
    QVERIFY(map.PointCount > 50000);
    QCOMPARE(&BuiltInMap(), &map);
}

void TestMapLayer::projectsRangeAndBearing() {
    const TGeoSite site{52.37, 4.90};
    // A line from 100 nm due north to 100 nm north-east of the site.
    const TGeoPoint north = PointAlongGeodesic(site, 0.0, 185200.0);
    const TGeoPoint northEast = PointAlongGeodesic(site, 45.0, 185200.0);
    TMapLines map;
    const auto point = [](const TGeoPoint &p) {
        const double phi = p.Latitude * M_PI / 180.0;
        const double lambda = p.Longitude * M_PI / 180.0;
        return TMapPoint{p.Latitude, p.Longitude, std::cos(phi) * std::cos(lambda),
                         std::cos(phi) * std::sin(lambda), std::sin(phi)};
    };
    map.Arcs.push_back({point(north), point(northEast)});
    const auto lines = ProjectMap(map, site, 400000.0);
    QCOMPARE(lines.size(), std::size_t(1));
    QVERIFY(qAbs(lines[0].X[0]) < 1e-6);
    QVERIFY(qAbs(lines[0].Y[0] - 185200.0) < 1e-6);
    QVERIFY(qAbs(lines[0].X[1] - 130956.175876) < 1e-5);
    QVERIFY(qAbs(lines[0].Y[1] - 130956.175876) < 1e-5);
    // In pixels: 2 px per nm around a centre at (400, 400).
    const TMapPolylines pixels =
        MapPolylines(lines, TPlotGeometry{2.0, 2.0, 400.0, 400.0}, MetresPerNauticalMile);
    QCOMPARE(pixels.size(), std::size_t(1));
    QCOMPARE(pixels[0][0], QPoint(400, 200));
    QCOMPARE(pixels[0][1], QPoint(400 + 141, 400 - 141));
}

void TestMapLayer::projectsOnlyWhatIsWithinReach() {
    const TGeoSite site{0.0, 0.0};
    TMapLines map;
    // Along the equator at every degree from 0° to 20° E, and one line far away.
    std::vector<TMapPoint> equator;
    for (int degree = 0; degree <= 20; ++degree)
        equator.push_back({0.0, double(degree), std::cos(degree * M_PI / 180.0),
                           std::sin(degree * M_PI / 180.0), 0.0});
    map.Arcs.push_back(equator);
    map.Arcs.push_back({{0.0, 90.0, 0.0, 1.0, 0.0}, {1.0, 90.0, 0.0, 0.9998, 0.0175}});
    // About 5.5 degrees of the equator lie within 600 km: six points, and one beyond.
    const auto lines = ProjectMap(map, site, 600000.0);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0].X.size(), std::size_t(7));
    QVERIFY(lines[0].X.back() > 600000.0);
    QVERIFY(ProjectMap(map, site, 0.0).empty());
    QCOMPARE(CanvasReachMetres(TPlotGeometry{2.0, 2.0, 400.0, 300.0}, QSize(800, 600), 1000.0),
             250000.0);
}

void TestMapLayer::drawnForACoastalSite() {
    // Amsterdam: the North Sea's coasts and the borders of the Low Countries.
    const QImage image = MapPlot({52.37, 4.90});
    const qsizetype pixels = MapPixels(image);
    QVERIFY2(pixels > 5000, qPrintable(QString::number(pixels)));
    // The same pixels every time, from the kept projection and from a fresh one; and on every
    // build of the program (its Windows one too) about as many.
    QCOMPARE(MapPlot({52.37, 4.90}), image);
    QVERIFY(MapPixels(MapPlot({52.37, 4.9000001})) > 5000);
    QVERIFY2(qAbs(pixels - ExpectedAmsterdamPixels) < ExpectedAmsterdamPixels / 50,
             qPrintable(QString::number(pixels)));
    // Kilometres draw the same ground larger.
    QVERIFY(MapPixels(MapPlot({52.37, 4.90}, MetresPerKilometre)) < pixels);
}

void TestMapLayer::absentInOpenOcean() {
    // The South Pacific, more than 1,500 km from any land: the plot is as without a map.
    const QImage image = MapPlot({-40.0, -120.0});
    QCOMPARE(MapPixels(image), 0);
    std::vector<TPolarRecord> none;
    TPlotGeometry geometry;
    QCOMPARE(image, RenderPolarPlot(Side, Side, none, 0.0, TPlotOptions{}, geometry));
}

void TestMapLayer::drawnUnderTheFrame() {
    // Where a ring crosses the coast, the ring's colour wins.
    const QImage withMap = MapPlot({52.37, 4.90});
    std::vector<TPolarRecord> none;
    TPlotGeometry geometry;
    const QImage frame = RenderPolarPlot(Side, Side, none, 0.0, TPlotOptions{}, geometry);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            if (frame.pixel(x, y) != qRgb(255, 255, 255))
                QCOMPARE(withMap.pixel(x, y), frame.pixel(x, y));
        }
    }
}

QTEST_GUILESS_MAIN(TestMapLayer)
#include "tst_maplayer.moc"
