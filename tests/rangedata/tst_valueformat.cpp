/*
 * Tests FormatFixed1 and RawDataLine, which write doubles with one decimal using the decimal point
 * the caller passes. The fixed1 rows cover rounding, the sign of zero, NaN, the infinities,
 * subnormals and the absence of digit grouping. agreesWithPrintf checks FormatFixed1 against the C
 * library's "%.1f" on a set of hard values plus 200000 pseudo-random ones. rawDataLine checks the
 * whole layout of a listing line: bearing, range and aux.
 */
#include "RawListing.h"
#include "ValueFormat.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>

#include <limits>

class TestValueFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixed1_data();
    void fixed1();
    void agreesWithPrintf();
    void rawDataLine_data();
    void rawDataLine();
};

void TestValueFormat::fixed1_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounds") << 123.44 << "."
                            << "123.4";
    QTest::newRow("whole") << 5.0 << "."
                           << "5.0";
    // 0.25 is exact in binary, so it is a true tie, and "%.1f" rounds it to even: 0.2, not 0.3.
    QTest::newRow("half to even as printf") << 0.25 << "."
                                            << "0.2";
    QTest::newRow("no grouping") << 1234567.0 << ","
                                 << "1234567,0";
    QTest::newRow("negative zero") << -0.0 << "."
                                   << "-0.0";
    // -0.04 rounds to zero but keeps its minus sign, as printf does, here with a comma as the
    // point.
    QTest::newRow("tiny negative") << -0.04 << ","
                                   << "-0,0";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << ","
                         << "nan";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << ","
                              << "inf";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "."
                                    << "-inf";
    QTest::newRow("subnormal") << std::numeric_limits<double>::denorm_min() << "."
                               << "0.0";
}

void TestValueFormat::fixed1() {
    QFETCH(double, value);
    QFETCH(QString, point);
    QFETCH(QString, text);
    QCOMPARE(FormatFixed1(value, point.front()), text);
}

void TestValueFormat::agreesWithPrintf() {
    // Halves in decimal are rarely halves in binary: the rounding must follow the exact value.
    std::vector<double> values{0.05,        0.15,  0.25,         0.35,
                               2.45,        -0.05, 1e14 + 0.05,  999999999999999.9,
                               1e15 - 0.25, 1e15,  123456789.95, 5e-324};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    QRandomGenerator random(20211505);
    for (int i = 0; i < 200000; ++i) {
        const int scale = random.bounded(16);
        // Magnitudes range up to 10^15, with either sign.
        double value = (random.generateDouble() - 0.5) * std::pow(10.0, scale);
        if (i % 3 == 0)
            value = std::round(value * 100.0) / 100.0 + (i % 2 ? 0.05 : -0.05);
        values.push_back(value);
    }
    for (double value : values) {
        // 400 bytes hold "%.1f" of any double; the largest finite one has 309 digits before the
        // point.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.1f", value);
        const QString text = FormatFixed1(value, u'.');
        if (text != QLatin1StringView(expected))
            QFAIL(qPrintable(QStringLiteral("%1 gave %2, printf %3")
                                 .arg(value, 0, 'g', 17)
                                 .arg(text, QLatin1StringView(expected))));
    }
}

void TestValueFormat::rawDataLine_data() {
    QTest::addColumn<int>("bearing");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("aux");
    QTest::addColumn<QString>("line");
    // The bearing is padded to three digits and followed by a degree sign, and two spaces come
    // before each value.
    QTest::newRow("bearing 0") << 0 << 1.0 << 2.0 << QString::fromUtf8("000°  1.0  2.0");
    QTest::newRow("example") << 7 << 123.44 << 5.0 << QString::fromUtf8("007°  123.4  5.0");
    // -3.25 is exact in binary and ties to even, giving -3.2; the double nearest -0.05 lies just
    // beyond it, so it rounds to -0.1.
    QTest::newRow("two digits") << 42 << -3.25 << -0.05 << QString::fromUtf8("042°  -3.2  -0.1");
    QTest::newRow("bearing 359") << 359 << 0.0 << 0.0 << QString::fromUtf8("359°  0.0  0.0");
}

void TestValueFormat::rawDataLine() {
    QFETCH(int, bearing);
    QFETCH(double, range);
    QFETCH(double, aux);
    QFETCH(QString, line);
    QCOMPARE(RawDataLine(bearing, range, aux, u'.'), line);
}

QTEST_GUILESS_MAIN(TestValueFormat)
#include "tst_valueformat.moc"
