/*
 * Runs the renderer executable as a separate process on a three-record file and checks its exit
 * status, standard error and output files for the site, map and GIS options. initTestCase writes
 * rx.bin once before any test function runs. Every later run names rx.bin and its outputs by bare
 * name, and the test reads them back through FFiles.path. The statuses rows each pair a command
 * line with an expected status, a fragment of standard error or none, and a file that must be
 * written. The other two tests parse the GeoJSON output and compare rendered PNGs pixel for pixel.
 */
#include "RenderRun.h"
#include "TestFiles.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

// vireon-render's site, map and GIS output, run as a script runs it.
class TestRenderGeo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statuses_data();
    void statuses();
    void geoJsonOfTheChosenRecord();
    void mapUnderThePicture();

private:
    // Every run goes through this helper, so all of them share the executable path from
    // VIREON_RENDER and pass FFiles.dir() as the directory.
    TRenderRun run(const QStringList &arguments) {
        return RunRenderer(QStringLiteral(VIREON_RENDER), arguments, FFiles.dir());
    }
    // Lives as long as the test object, so the rx.bin written in initTestCase is still there for
    // every later test function.
    TTestFiles FFiles;
};

// The file holds uniform 50, then a ragged record, then uniform 120. The ragged one is record 2,
// the one geoJsonOfTheChosenRecord picks.
void TestRenderGeo::initTestCase() {
    TFileRecord ragged = TTestFiles::uniform(150);
    // The range is 90 + 60·|sin(0.05 b)| + b mod 5. Bearing 0 gives exactly 90, which the
    // due-north check relies on. The other bearings lie between 90 and 154, so the outline is no
    // circle.
    for (int b = 0; b < BearingCount; ++b)
        ragged.Ranges[std::size_t(b)] = 90.0 + 60.0 * std::abs(std::sin(b * 0.05)) + b % 5;
    FFiles.write(QStringLiteral("rx.bin"),
                 {TTestFiles::uniform(50), ragged, TTestFiles::uniform(120)});
}

void TestRenderGeo::statuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a part of standard error; empty: none expected
    // A file that must exist afterwards with more than 1000 bytes; empty means no file is checked.
    QTest::addColumn<QString>("written");

    const QString file = QStringLiteral("rx.bin");
    // These three rows give no --site, and each expects status 2 with a message naming what the
    // site must be.
    QTest::newRow("GeoJSON without a site")
        << QStringList{QStringLiteral("-o"), QStringLiteral("out.geojson"), file} << 2
        << QStringLiteral("--site LAT,LON") << QString();
    QTest::newRow("KML without a site")
        << QStringList{QStringLiteral("-o"), QStringLiteral("out.kml"), file} << 2
        << QStringLiteral("--site LAT,LON") << QString();
    QTest::newRow("map without a site")
        << QStringList{QStringLiteral("--map"), QStringLiteral("-o"), QStringLiteral("m.png"), file}
        << 2 << QStringLiteral("--map needs the receiver's site") << QString();
    // A longitude of 181 is out of range, and the message must name the offending value.
    QTest::newRow("a site out of range")
        << QStringList{QStringLiteral("--site"), QStringLiteral("52,181"), QStringLiteral("-o"),
                       QStringLiteral("o.png"), file}
        << 2 << QStringLiteral("longitude 181 lies outside") << QString();
    // The equals form of --site is accepted as syntax, as a later row shows, but "home" is no
    // number, so the message mentions decimal degrees.
    QTest::newRow("a site of garbage")
        << QStringList{QStringLiteral("--site=home"), QStringLiteral("-o"), QStringLiteral("o.kml"),
                       file}
        << 2 << QStringLiteral("decimal degrees") << QString();
    // A negative latitude must not be taken for an option. The run must succeed with an empty
    // standard error and write a KML file.
    QTest::newRow("a southern site, KML")
        << QStringList{QStringLiteral("--site"), QStringLiteral("-33.92,18.42"),
                       QStringLiteral("-o"), QStringLiteral("cape.kml"), file}
        << 0 << QString() << QStringLiteral("cape.kml");
    // 52°22'12"N is 52 + 22/60 + 12/3600 = 52.37, and 4°54'E is 4.9, so this is the Amsterdam site
    // in degree-minute-second form.
    QTest::newRow("degrees, minutes and seconds, GeoJSON")
        << QStringList{QStringLiteral("--site=52°22'12\"N 4°54'E"), QStringLiteral("-o"),
                       QStringLiteral("ams.geojson"), file}
        << 0 << QString() << QStringLiteral("ams.geojson");
    // .shp is not a supported suffix, and the message lists the ones that are.
    QTest::newRow("an unknown suffix")
        << QStringList{QStringLiteral("--site=1,2"), QStringLiteral("-o"), QStringLiteral("o.shp"),
                       file}
        << 2 << QStringLiteral(".geojson, .kml") << QString();
}

void TestRenderGeo::statuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, written);
    const TRenderRun result = run(arguments);
    QCOMPARE(result.Status, status);
    // An empty message column means standard error must stay empty, so even a warning on a
    // successful run fails the row.
    if (!message.isEmpty())
        QVERIFY2(result.Err.contains(message), qPrintable(result.Err));
    else
        QVERIFY2(result.Err.isEmpty(), qPrintable(result.Err));
    // Only the size is checked: over 1000 bytes rules out an empty or header-only file, and the
    // contents are not parsed here.
    if (!written.isEmpty())
        QVERIFY(FileContents(FFiles.path(written)).size() > 1000);
}

void TestRenderGeo::geoJsonOfTheChosenRecord() {
    const TRenderRun result =
        run({QStringLiteral("--site"), QStringLiteral("51.5,-0.12"), QStringLiteral("--record"),
             QStringLiteral("2"), QStringLiteral("--blocking"), QStringLiteral("1"),
             QStringLiteral("-o"), QStringLiteral("second.geojson"), QStringLiteral("rx.bin")});
    QCOMPARE(result.Status, 0);
    const QJsonObject collection =
        QJsonDocument::fromJson(FileContents(FFiles.path(QStringLiteral("second.geojson"))))
            .object();
    // Only the chosen record is written, so the collection must hold exactly one feature.
    const QJsonArray features = collection.value(QLatin1String("features")).toArray();
    QCOMPARE(features.size(), 1);
    const QJsonObject feature = features[0].toObject();
    const QJsonObject properties = feature.value(QLatin1String("properties")).toObject();
    QCOMPARE(properties.value(QLatin1String("name")).toString(), QStringLiteral("rx.bin"));
    // The drawn property counts records from 1, and rx.bin holds three.
    QCOMPARE(properties.value(QLatin1String("drawn")).toString(), QStringLiteral("record 2 of 3"));
    // A polygon's coordinates are an array of rings, and element 0 is the outer ring.
    const QJsonArray ring = feature.value(QLatin1String("geometry"))
                                .toObject()
                                .value(QLatin1String("coordinates"))
                                .toArray()[0]
                                .toArray();
    // The ring has one vertex per bearing plus a closing vertex equal to the first.
    QCOMPARE(ring.size(), BearingCount + 1);
    QCOMPARE(ring.first(), ring.last());
    // Due north at the second record's 90 nm: about 1.5 degrees of latitude, on the meridian.
    const QJsonArray north = ring[0].toArray();
    // GeoJSON orders a position as [longitude, latitude], so due north must keep the site's
    // longitude of -0.12.
    QVERIFY(qAbs(north[0].toDouble() + 0.12) < 1e-9);
    // At a nautical mile per minute of latitude, 90 nm is 1.5 degrees, about 53.0 N. The
    // 0.01-degree tolerance absorbs the difference from a true minute of arc.
    QVERIFY(qAbs(north[1].toDouble() - (51.5 + 90.0 / 60.0)) < 0.01);
}

void TestRenderGeo::mapUnderThePicture() {
    // Renders rx.bin at a site to a PNG, with --map prepended when asked. A failed run only logs
    // its standard error, so the failure shows below as a null or unequal image.
    const auto render = [this](const QString &site, bool map, const QString &name) {
        QStringList arguments{QStringLiteral("--site"), site, QStringLiteral("-o"), name,
                              QStringLiteral("rx.bin")};
        if (map)
            arguments.prepend(QStringLiteral("--map"));
        const TRenderRun result = run(arguments);
        if (result.Status != 0)
            qWarning("%s", qPrintable(result.Err));
        return QImage(FFiles.path(name));
    };
    // The same site with and without the map: the two images must have the same size but differ.
    const QImage plain = render(QStringLiteral("52.37,4.90"), false, QStringLiteral("p.png"));
    const QImage coast = render(QStringLiteral("52.37,4.90"), true, QStringLiteral("c.png"));
    // Far out in the South Pacific the map draws nothing, so this image must equal the map-less
    // Amsterdam one. Without a map, the site must not change the picture.
    const QImage ocean = render(QStringLiteral("-40,-120"), true, QStringLiteral("o.png"));
    QVERIFY(!plain.isNull());
    QCOMPARE(coast.size(), plain.size());
    QVERIFY(coast != plain);
    QCOMPARE(ocean, plain);
}

QTEST_GUILESS_MAIN(TestRenderGeo)
#include "tst_rendergeo.moc"
