/*
 * Checks the site parser, the text written back from a site and the range-unit helpers with Qt
 * Test. Each data-driven row either passes a string to ParseSite and compares the latitude and
 * longitude it returns within 1e-9, or expects a refusal: no site, and an error that contains a
 * given fragment. The round trip through SiteInputText and the locale-dependent PositionText are
 * checked separately. init resets the default locale before every test function, so the order in
 * which they run does not matter.
 */
#include "GeoSite.h"
#include "Geodesy.h"

#include <QLocale>
#include <QTest>

class TestGeoSite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, so the German locale set in positionText
    // cannot change how later functions read or write numbers.
    void init() { QLocale::setDefault(QLocale::c()); }
    void parsesSites_data();
    void parsesSites();
    void refusesWithAReason_data();
    void refusesWithAReason();
    void inputTextReadsBack();
    void positionText();
    void unitsAreLengths();
};

void TestGeoSite::parsesSites_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("decimal, comma") << QStringLiteral("52.37, 4.90") << 52.37 << 4.90;
    QTest::newRow("decimal, space") << QStringLiteral("  52.37 4.9 ") << 52.37 << 4.9;
    QTest::newRow("decimal, no space") << QStringLiteral("52.37,4.90") << 52.37 << 4.90;
    QTest::newRow("signs") << QStringLiteral("-33.925, -18.4241") << -33.925 << -18.4241;
    // A leading plus and the Unicode minus sign are both taken as signs, and a semicolon separates
    // the two numbers.
    QTest::newRow("plus and a Unicode minus")
        << QStringLiteral("+33.5; \u221270.25") << 33.5 << -70.25;
    QTest::newRow("slash") << QStringLiteral("1/2") << 1.0 << 2.0;
    QTest::newRow("letters after") << QStringLiteral("33.9S 18.4E") << -33.9 << 18.4;
    QTest::newRow("letters before") << QStringLiteral("S 33.9, W 18.4") << -33.9 << -18.4;
    // The hemisphere letters, not the order, decide which number is the latitude, so 4.9E is
    // placed as the longitude although it comes first.
    QTest::newRow("longitude first by its letter") << QStringLiteral("4.9E 52.37N") << 52.37 << 4.9;
    // Worked: 52 + 22/60 + 12/3600 = 52.37 and 4 + 54/60 = 4.9.
    QTest::newRow("degrees, minutes, seconds")
        << QStringLiteral("52°22'12\"N 4°54'E") << 52.37 << 4.9;
    QTest::newRow("prime marks and spaces")
        << QStringLiteral("52° 22′ 12″ N, 4° 54′ 0″ W") << 52.37 << -4.9;
    QTest::newRow("decimal minutes") << QStringLiteral("52°22.2'N 4°54.0'E") << 52.37 << 4.9;
    // 36/3600 = 0.01, and S and W make both values negative.
    QTest::newRow("two single quotes for seconds")
        << QStringLiteral("0°0'36''S 0°0'36''W") << -0.01 << -0.01;
    QTest::newRow("degree signs only") << QStringLiteral("52.37° 4.90°") << 52.37 << 4.90;
    // The limits themselves are accepted, while 95 and -180.5 further down are refused.
    QTest::newRow("the poles and the date line") << QStringLiteral("90, -180") << 90.0 << -180.0;
    QTest::newRow("lower-case letters") << QStringLiteral("10n 20w") << 10.0 << -20.0;
}

void TestGeoSite::parsesSites() {
    QFETCH(QString, text);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const TSiteParse parse = ParseSite(text);
    // QVERIFY2 prints the parser's message when a row fails, so a wrong refusal shows its reason.
    QVERIFY2(parse.Site, qPrintable(parse.Error));
    QVERIFY(parse.Error.isEmpty());
    QVERIFY(qAbs(parse.Site->Latitude - latitude) < 1e-9);
    QVERIFY(qAbs(parse.Site->Longitude - longitude) < 1e-9);
}

void TestGeoSite::refusesWithAReason_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // a part of the message

    // Every row whose text does not form exactly one pair of numbers must give the same hint; only
    // this fragment of the message is checked.
    const QString example = QStringLiteral("decimal degrees (52.37, 4.90)");
    QTest::newRow("empty") << QString() << example;
    QTest::newRow("garbage") << QStringLiteral("Amsterdam") << example;
    QTest::newRow("one number") << QStringLiteral("52.37") << example;
    QTest::newRow("three numbers") << QStringLiteral("52.37, 4.90, 3") << example;
    QTest::newRow("run together") << QStringLiteral("5237490") << example;
    // Commas here are not taken as decimal points, so the text is refused rather than read as
    // 52.37 and 4.90.
    QTest::newRow("decimal commas") << QStringLiteral("52,37 4,90") << example;
    QTest::newRow("latitude beyond 90")
        << QStringLiteral("95, 4.9") << QStringLiteral("latitude 95 lies outside -90 to 90");
    QTest::newRow("longitude beyond 180")
        << QStringLiteral("52, -180.5")
        << QStringLiteral("longitude -180.5 lies outside -180 to 180");
    QTest::newRow("minutes of 60")
        << QStringLiteral("52°60'N 4°E") << QStringLiteral("Minutes must be less than 60");
    QTest::newRow("seconds of 75")
        << QStringLiteral("52°1'75\"N 4°E") << QStringLiteral("Seconds must be less than 60");
    // Minutes and seconds are only accepted after whole degrees.
    QTest::newRow("fractional degrees with minutes")
        << QStringLiteral("52.5°10'N 4°E") << QStringLiteral("whole degrees");
    QTest::newRow("sign and letter")
        << QStringLiteral("-52N 4E") << QStringLiteral("either a sign or a hemisphere letter");
    QTest::newRow("two latitudes")
        << QStringLiteral("52N 4S") << QStringLiteral("one latitude (N or S) and one longitude");
    QTest::newRow("two longitudes")
        << QStringLiteral("52E 4W") << QStringLiteral("one latitude (N or S) and one longitude");
}

void TestGeoSite::refusesWithAReason() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const TSiteParse parse = ParseSite(text);
    QVERIFY(!parse.Site);
    QVERIFY2(parse.Error.contains(reason), qPrintable(parse.Error));
}

void TestGeoSite::inputTextReadsBack() {
    const TGeoSite site{-33.123456, 151.654321};
    // Six decimals are written, so the round trip below must give a site equal to the original,
    // not merely close to it.
    QCOMPARE(SiteInputText(site), QStringLiteral("-33.123456, 151.654321"));
    const TSiteParse parse = ParseSite(SiteInputText(site));
    QVERIFY(parse.Site);
    QCOMPARE(*parse.Site, site);
}

void TestGeoSite::positionText() {
    // Four decimals, a degree sign and a hemisphere letter in place of the sign, with two spaces
    // between the values; -4.9 is shown as 4.9000° W.
    QCOMPARE(PositionText(52.37, -4.9), QStringLiteral("52.3700\u00B0 N  4.9000\u00B0 W"));
    QLocale::setDefault(QLocale(QLocale::German));
    // The decimal separator follows the default QLocale, so under German it becomes a comma.
    QCOMPARE(PositionText(1.5, 2.25), QStringLiteral("1,5000\u00B0 N  2,2500\u00B0 E"));
}

void TestGeoSite::unitsAreLengths() {
    QCOMPARE(MetresPerRangeUnit(QStringLiteral("nm")), 1852.0);
    QCOMPARE(MetresPerRangeUnit(QStringLiteral("km")), 1000.0);
    // The texts state the same factors that MetresPerRangeUnit returns, written with a grouping
    // comma.
    QCOMPARE(RangeUnitGroundText(QStringLiteral("nm")), QStringLiteral("1 nm = 1,852 m"));
    QCOMPARE(RangeUnitGroundText(QStringLiteral("km")), QStringLiteral("1 km = 1,000 m"));
}

QTEST_GUILESS_MAIN(TestGeoSite)
#include "tst_geosite.moc"
