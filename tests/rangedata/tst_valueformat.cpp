#include "RawListing.h"
#include "ValueFormat.h"

#include <QTest>

#include <limits>

class TestValueFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixed1_data();
    void fixed1();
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
    QTest::newRow("half to even as printf") << 0.25 << "."
                                            << "0.2";
    QTest::newRow("no grouping") << 1234567.0 << ","
                                 << "1234567,0";
    QTest::newRow("negative zero") << -0.0 << "."
                                   << "-0.0";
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

void TestValueFormat::rawDataLine_data() {
    QTest::addColumn<int>("bearing");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("aux");
    QTest::addColumn<QString>("line");
    QTest::newRow("bearing 0") << 0 << 1.0 << 2.0 << QString::fromUtf8("000°  1.0  2.0");
    QTest::newRow("example") << 7 << 123.44 << 5.0 << QString::fromUtf8("007°  123.4  5.0");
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
