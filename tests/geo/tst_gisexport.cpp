/*
 * Tests the export of the plot to GIS files, step by step. DrawnRanges turns a record's ranges
 * into the values the plot draws, and PlotOutlines turns those into one closed ring of ground
 * vertices per record. GeoJsonDocument and KmlDocument write the rings out, and SaveGisFile picks
 * the format by file suffix. The helpers in the anonymous namespace build a record with awkward
 * values and recompute vertices and distances independently with GeographicLib's WGS84 geodesic.
 * The exported output is compared against those values.
 */
#include "GisExport.h"
#include "GisFile.h"
#include "Legend.h"
#include "PictureFile.h"
#include "RangeTrace.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

// Every test measures from this one site, and Direct below uses it too, so the expected vertices
// match the ones PlotOutlines computes.
const TGeoSite Site{51.4775, -0.4614};

// A receiver-like record: ragged ranges, a gap of zeros, a NaN, an infinite and a negative one.
TPolarRecord RaggedRecord(const QString &name) {
    // The sine term plus (b % 7) * 3.5 gives neighbouring bearings different values, so blocking
    // and smoothing visibly change the outline. Worked: bearing 0 gets 120, bearing 1 about 120 +
    // 8.78 + 3.5 = 132.28. Bearings 200 to 214 are zero, 17 is NaN, 90 is infinite and 300 is
    // negative.
    TPolarRecord record;
    record.FileName = name;
    for (int b = 0; b < BearingCount; ++b)
        record.Latest.Ranges[std::size_t(b)] = 120.0 + 80.0 * std::sin(b * 0.11) + (b % 7) * 3.5;
    for (int b = 200; b < 215; ++b)
        record.Latest.Ranges[std::size_t(b)] = 0.0;
    record.Latest.Ranges[17] = std::numeric_limits<double>::quiet_NaN();
    record.Latest.Ranges[90] = std::numeric_limits<double>::infinity();
    record.Latest.Ranges[300] = -40.0;
    return record;
}

TPlotOptions Options(int blocking, int smoothing) {
    // Putting LegendColours in the slots makes the colour of the record at index f equal to
    // LegendColours[f], which the GeoJSON and KML tests compare against.
    TPlotOptions options;
    options.SlotColours = LegendColours;
    options.BlockingIndex = blocking;
    options.SmoothingIndex = smoothing;
    return options;
}

// The vertex GeographicLib's own direct solution gives for a bearing and a range in units.
TGeoPoint Direct(double bearing, double range, double metresPerUnit) {
    // A NaN distance becomes zero, placing the vertex at the site, and an infinite one is cut to
    // MaxGroundMetres, so GeographicLib is always given a finite distance.
    double metres = range * metresPerUnit;
    if (std::isnan(metres))
        metres = 0.0;
    metres = std::clamp(metres, -MaxGroundMetres, MaxGroundMetres);
    TGeoPoint point;
    GeographicLib::Geodesic::WGS84().Direct(Site.Latitude, Site.Longitude, bearing, metres,
                                            point.Latitude, point.Longitude);
    return point;
}

double GroundMetres(const TGeoPoint &a, const TGeoPoint &b) {
    // Vertices are compared by ground distance in metres rather than by degrees, so a single
    // tolerance means the same on the ground at any latitude.
    double metres = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(a.Latitude, a.Longitude, b.Latitude, b.Longitude,
                                             metres);
    return metres;
}

} // namespace

class TestGisExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatBySuffix();
    void drawnRangesAreThePlotsOutline_data();
    void drawnRangesAreThePlotsOutline();
    void ringVerticesAreGeodesicDirect_data();
    void ringVerticesAreGeodesicDirect();
    void geoJsonDocument();
    void kmlDocument();
    void statesWhatIsDrawn();
    void savesOnlyWithASite();
};

void TestGisExport::formatBySuffix() {
    // The suffix is matched without regard to case. Plain .json, or a picture suffix, gives no
    // format at all.
    QCOMPARE(GisFormatOf(QStringLiteral("a/b.geojson")), TGisFormat::GeoJson);
    QCOMPARE(GisFormatOf(QStringLiteral("OUT.KML")), TGisFormat::Kml);
    QVERIFY(!GisFormatOf(QStringLiteral("out.json")));
    QVERIFY(!GisFormatOf(QStringLiteral("out.png")));
}

void TestGisExport::drawnRangesAreThePlotsOutline_data() {
    QTest::addColumn<int>("blocking");
    QTest::addColumn<int>("smoothing");
    QTest::newRow("1°, none") << int(BlockingNone) << int(SmoothingNone);
    QTest::newRow("3°, smoothed") << int(Blocking3) << int(Smoothed);
    QTest::newRow("10°, more") << int(Blocking10) << int(SmoothedMore);
}

void TestGisExport::drawnRangesAreThePlotsOutline() {
    QFETCH(int, blocking);
    QFETCH(int, smoothing);
    const TPolarRecord record = RaggedRecord(QStringLiteral("a.bin"));
    const TBearingValues drawn = DrawnRanges(record.Latest.Ranges, blocking, smoothing);
    // The same values the trace puts on the screen: blocked by the largest, then smoothed round
    // the circle.
    TBearingValues plotted{};
    // The loop below rebuilds the blocking by hand. Each block of size bearings takes its largest
    // value, starting from 0.0. A NaN or a negative range therefore never wins, while an infinite
    // one does. Only the first bearing of each block is compared.
    BlockRanges(record.Latest.Ranges, BlockSize(blocking), plotted);
    const int size = BlockSize(blocking);
    for (int b = 0; b < BearingCount; b += size) {
        // Worked for a block of 3 starting at bearing 15: bearing 17 is NaN, and largest <= NaN is
        // false, so the block holds the larger of bearings 15 and 16.
        double largest = 0.0;
        for (int j = 0; j < size; ++j)
            if (largest <= record.Latest.Ranges[std::size_t(b + j)])
                largest = record.Latest.Ranges[std::size_t(b + j)];
        QCOMPARE(plotted[std::size_t(b)], largest);
    }
    // Indices wrap round the circle, so smoothing at bearing 0 reads the last bearing and the
    // first bearing is read after the last.
    const auto at = [&](int i) { return plotted[std::size_t((i + BearingCount) % BearingCount)]; };
    for (int b = 0; b < BearingCount; ++b) {
        double expected = at(b);
        // The weights sum to 1 in both modes (0.5 + 0.25 + 0.25 and 0.4 + 0.2 + 0.2 + 0.1 + 0.1),
        // so a run of equal ranges stays unchanged.
        if (smoothing == Smoothed)
            expected = 0.5 * at(b) + 0.25 * at(b - 1) + 0.25 * at(b + 1);
        else if (smoothing == SmoothedMore)
            expected =
                0.4 * at(b) + 0.2 * at(b - 1) + 0.2 * at(b + 1) + 0.1 * at(b - 2) + 0.1 * at(b + 2);
        const double value = drawn[std::size_t(b)];
        // The test uses exact equality, so DrawnRanges must evaluate the same expression in the
        // same order. A NaN is checked apart because it never equals itself.
        QVERIFY((std::isnan(value) && std::isnan(expected)) || value == expected);
    }
}

void TestGisExport::ringVerticesAreGeodesicDirect_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<int>("blocking");
    QTest::addColumn<int>("smoothing");
    QTest::newRow("nm, 1°") << QStringLiteral("nm") << int(BlockingNone) << int(SmoothingNone);
    QTest::newRow("km, 5°, smoothed") << QStringLiteral("km") << int(Blocking5) << int(Smoothed);
}

void TestGisExport::ringVerticesAreGeodesicDirect() {
    QFETCH(QString, units);
    QFETCH(int, blocking);
    QFETCH(int, smoothing);
    const std::vector<TPolarRecord> records{RaggedRecord(QStringLiteral("/data/rx/polardata.bin"))};
    const auto outlines = PlotOutlines(Site, records, Options(blocking, smoothing), units);
    QCOMPARE(outlines.size(), std::size_t(1));
    const std::vector<TGeoPoint> &ring = outlines.front().Ring;
    // There is one vertex per bearing, plus the first one repeated to close the ring.
    QCOMPARE(ring.size(), std::size_t(BearingCount + 1));
    const TBearingValues drawn = DrawnRanges(records.front().Latest.Ranges, blocking, smoothing);
    const double metresPerUnit = units == QLatin1String("km") ? 1000.0 : 1852.0;
    // Anticlockwise from north: 0, 359, 358, ..., 1, and 0 again.
    for (std::size_t k = 0; k < ring.size(); ++k) {
        // Worked: k = 0 gives bearing 0, k = 1 gives BearingCount - 1, and k = BearingCount gives
        // 0 again.
        const int bearing = int((BearingCount - k % BearingCount) % BearingCount);
        const TGeoPoint expected = Direct(bearing, drawn[std::size_t(bearing)], metresPerUnit);
        // Each vertex must lie within a millimetre on the ground of GeographicLib's direct
        // solution for the drawn range.
        QVERIFY2(GroundMetres(ring[k], expected) < 0.001, qPrintable(QString::number(bearing)));
    }
    QCOMPARE(ring.front().Latitude, ring.back().Latitude);
    QCOMPARE(ring.front().Longitude, ring.back().Longitude);
    // The NaN and the negative range are drawn at the site, the blocking keeping at least 0.
    if (blocking == BlockingNone) {
        for (const int bearing : {17, 300}) {
            const TGeoPoint vertex = ring[std::size_t(BearingCount - bearing)];
            QVERIFY(GroundMetres(vertex, {Site.Latitude, Site.Longitude}) < 0.001);
        }
    }
}

void TestGisExport::geoJsonDocument() {
    const std::vector<TPolarRecord> records{RaggedRecord(QStringLiteral("/rx/one.bin")),
                                            RaggedRecord(QStringLiteral("/rx/two.bin"))};
    const TPlotOptions options = Options(Blocking3, SmoothingNone);
    const auto outlines = PlotOutlines(Site, records, options, QStringLiteral("nm"));
    // The two records become two features in the same order. Each is named by its file name
    // without the folder.
    const QByteArray bytes = GeoJsonDocument(outlines, Site);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QVERIFY2(!document.isNull(), qPrintable(error.errorString()));
    const QJsonObject collection = document.object();
    QCOMPARE(collection.value(QLatin1String("type")).toString(),
             QStringLiteral("FeatureCollection"));
    const QJsonArray features = collection.value(QLatin1String("features")).toArray();
    QCOMPARE(features.size(), 2);
    for (qsizetype f = 0; f < features.size(); ++f) {
        const QJsonObject feature = features[f].toObject();
        QCOMPARE(feature.value(QLatin1String("type")).toString(), QStringLiteral("Feature"));
        const QJsonObject properties = feature.value(QLatin1String("properties")).toObject();
        QCOMPARE(properties.value(QLatin1String("name")).toString(),
                 f == 0 ? QStringLiteral("one.bin") : QStringLiteral("two.bin"));
        // The colour is written in QColor::name form and must match the record's slot.
        QCOMPARE(properties.value(QLatin1String("colour")).toString(),
                 LegendColours[std::size_t(f)].name());
        QCOMPARE(properties.value(QLatin1String("drawn")).toString(),
                 QStringLiteral("latest record"));
        const QJsonObject geometry = feature.value(QLatin1String("geometry")).toObject();
        QCOMPARE(geometry.value(QLatin1String("type")).toString(), QStringLiteral("Polygon"));
        const QJsonArray rings = geometry.value(QLatin1String("coordinates")).toArray();
        QCOMPARE(rings.size(), 1);
        const QJsonArray ring = rings[0].toArray();
        QCOMPARE(ring.size(), BearingCount + 1);
        // A GeoJSON polygon ring must end on its first position.
        QCOMPARE(ring.first(), ring.last());
        // Longitude first: the vertex at bearing 0 lies due north, on the site's meridian.
        const QJsonArray north = ring[0].toArray();
        QCOMPARE(north.size(), 2);
        QVERIFY(qAbs(north[0].toDouble() - Site.Longitude) < 1e-9);
        QVERIFY(north[1].toDouble() > Site.Latitude + 1.0);
        // The numbers are written in full: the same vertices to the last bit.
        for (qsizetype k = 0; k < ring.size(); ++k) {
            const QJsonArray vertex = ring[k].toArray();
            QCOMPARE(vertex[0].toDouble(), outlines[std::size_t(f)].Ring[std::size_t(k)].Longitude);
            QCOMPARE(vertex[1].toDouble(), outlines[std::size_t(f)].Ring[std::size_t(k)].Latitude);
        }
    }
}

void TestGisExport::kmlDocument() {
    // The ampersand and angle bracket in the name require escaping. Reading the exact name back
    // through QXmlStreamReader shows the document stays well formed.
    const std::vector<TPolarRecord> records{RaggedRecord(QStringLiteral("/rx/a&b <rx>.bin"))};
    const auto outlines =
        PlotOutlines(Site, records, Options(BlockingNone, Smoothed), QStringLiteral("km"));
    const QByteArray bytes = KmlDocument(outlines, Site, QStringLiteral("coverage"));
    QXmlStreamReader xml(bytes);
    QStringList names;
    QString description;
    QString lineColour;
    QString coordinates;
    QStringList path;
    // A stack of element names attributes each run of text to its full path. Coordinates are
    // appended because the reader may split long text into several Characters tokens.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path.append(xml.name().toString());
            if (path.size() == 1) {
                QCOMPARE(xml.name(), QLatin1String("kml"));
                QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.opengis.net/kml/2.2"));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            const QString where = path.join(QLatin1Char('/'));
            if (where == QLatin1String("kml/Document/Placemark/name"))
                names.append(xml.text().toString());
            else if (where == QLatin1String("kml/Document/Placemark/description"))
                description = xml.text().toString();
            else if (where == QLatin1String("kml/Document/Placemark/Style/LineStyle/color"))
                lineColour = xml.text().toString();
            else if (where == QLatin1String("kml/Document/Placemark/Polygon/outerBoundaryIs/"
                                            "LinearRing/coordinates"))
                coordinates += xml.text().toString();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(names, QStringList{QStringLiteral("a&b <rx>.bin")});
    QCOMPARE(description, QStringLiteral("latest record"));
    const QColor blue = LegendColours[0];
    // KML colours run alpha, blue, green, red. Opaque ff comes first, and then the legend colour's
    // channels in reverse order as two hex digits each.
    QCOMPARE(lineColour, QStringLiteral("ff%1%2%3")
                             .arg(blue.blue(), 2, 16, QLatin1Char('0'))
                             .arg(blue.green(), 2, 16, QLatin1Char('0'))
                             .arg(blue.red(), 2, 16, QLatin1Char('0')));
    // Tuples are separated by spaces, and each must be exactly longitude,latitude with no
    // altitude.
    const QStringList tuples = coordinates.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(tuples.size(), BearingCount + 1);
    QCOMPARE(tuples.first(), tuples.last());
    for (qsizetype k = 0; k < tuples.size(); ++k) {
        const QStringList parts = tuples[k].split(QLatin1Char(','));
        QCOMPARE(parts.size(), 2);
        // Longitude, latitude, written to within a millimetre of the vertex.
        const TGeoPoint vertex{parts[1].toDouble(), parts[0].toDouble()};
        QVERIFY(GroundMetres(vertex, outlines.front().Ring[std::size_t(k)]) < 0.001);
    }
}

void TestGisExport::statesWhatIsDrawn() {
    TPlotOptions options = Options(BlockingNone, SmoothingNone);
    // Only the first statement line becomes the outline's Drawn text.
    options.StatementLines = {QStringLiteral("record 352 of 1,440"),
                              QStringLiteral("files with fewer records show their last")};
    const std::vector<TPolarRecord> records{RaggedRecord(QStringLiteral("x.bin"))};
    const auto outlines = PlotOutlines(Site, records, options, QStringLiteral("nm"));
    QCOMPARE(outlines.front().Drawn, QStringLiteral("record 352 of 1,440"));
}

void TestGisExport::savesOnlyWithASite() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TPlotScene scene;
    scene.Records = {RaggedRecord(QStringLiteral("x.bin"))};
    scene.Options = Options(Blocking3, SmoothingNone);
    scene.Units = QStringLiteral("nm");
    const QString name = folder.filePath(QStringLiteral("out.geojson"));
    try {
        // With no site set, SaveGisFile must throw TPictureError instead of writing. The message
        // must mention "Site…".
        SaveGisFile(name, scene);
        QFAIL("saved without a site");
    } catch (const TPictureError &error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("Site…")));
    }
    // A refused save must leave no file behind.
    QVERIFY(!QFile::exists(name));
    scene.Site = Site;
    SaveGisFile(name, scene);
    SaveGisFile(folder.filePath(QStringLiteral("out.kml")), scene);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(file.readAll()).isObject());
    // Writing more than 1000 bytes is a rough check that the KML holds the ring and not just an
    // empty document.
    QVERIFY(QFile(folder.filePath(QStringLiteral("out.kml"))).size() > 1000);
}

QTEST_GUILESS_MAIN(TestGisExport)
#include "tst_gisexport.moc"
