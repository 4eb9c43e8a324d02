/*
 * Checks the text helpers behind the plot legend: the range caption, the colour slot for a file's
 * position, and the hint shown beside a file name. Each data function feeds rows to the test of
 * the same name, and the tests run under the C locale unless one sets German.
 */
#include "Legend.h"

#include <QLocale>
#include <QTest>

class TestLegend : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so the German locale set by captionUsesTheLocaleSeparator
    // never carries over into later captions.
    void init() { QLocale::setDefault(QLocale::c()); }
    void caption_data();
    void caption();
    void captionUsesTheLocaleSeparator();
    void slot_data();
    void slot();
    void hint_data();
    void hint();
};

// Registers TNameState with the meta-type system so it can serve as a QTest data column in
// hint_data.
Q_DECLARE_METATYPE(TNameState)

void TestLegend::caption_data() {
    QTest::addColumn<double>("minRange");
    QTest::addColumn<double>("maxRange");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nm") << 2.5 << 180.0 << QStringLiteral("nm")
                        << QStringLiteral("Ranges from: 2.5 to 180.0 nm");
    QTest::newRow("km, same numbers")
        << 2.5 << 180.0 << QStringLiteral("km") << QStringLiteral("Ranges from: 2.5 to 180.0 km");
    // Each bound is shown with one decimal: 0.04 becomes 0.0 and 99.96 rounds up to 100.0.
    QTest::newRow("one decimal, rounded")
        << 0.04 << 99.96 << QStringLiteral("nm") << QStringLiteral("Ranges from: 0.0 to 100.0 nm");
    QTest::newRow("negative") << -12.25 << 0.0 << QStringLiteral("nm")
                              << QStringLiteral("Ranges from: -12.2 to 0.0 nm");
    // A missing file keeps the extent start values; no digit grouping.
    QTest::newRow("missing file") << 1000000.0 << 0.0 << QStringLiteral("nm")
                                  << QStringLiteral("Ranges from: 1000000.0 to 0.0 nm");
}

void TestLegend::caption() {
    QFETCH(double, minRange);
    QFETCH(double, maxRange);
    QFETCH(QString, units);
    QTEST(LegendCaption(minRange, maxRange, units), "expected");
}

void TestLegend::captionUsesTheLocaleSeparator() {
    // The caption follows the default locale: a comma for the decimal point and, as 1234567,0
    // shows, no thousands separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(LegendCaption(2.5, 1234567.0, QStringLiteral("km")),
             QStringLiteral("Ranges from: 2,5 to 1234567,0 km"));
}

void TestLegend::slot_data() {
    QTest::addColumn<qsizetype>("fileIndex");
    QTest::addColumn<int>("slot");
    QTest::newRow("first") << qsizetype(0) << 0;
    QTest::newRow("second") << qsizetype(1) << 1;
    QTest::newRow("eighth") << qsizetype(7) << 7;
    // Indices past the eighth do not wrap round: 8, 9 and 1000 all fall back to slot 0, rather
    // than 9 going to slot 1.
    QTest::newRow("ninth") << qsizetype(8) << 0;
    QTest::newRow("tenth") << qsizetype(9) << 0;
    QTest::newRow("far on") << qsizetype(1000) << 0;
}

void TestLegend::slot() {
    QFETCH(qsizetype, fileIndex);
    QTEST(LegendSlotFor(fileIndex), "slot");
}

QTEST_APPLESS_MAIN(TestLegend)
#include "tst_legend.moc"

void TestLegend::hint_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<TNameState>("state");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read") << "/data/polardata.bin" << TNameState::Regular << "/data/polardata.bin";
    QTest::newRow("missing") << "/data/polardata.bin" << TNameState::Missing
                             << "/data/polardata.bin (not found)";
    QTest::newRow("folder") << "/data" << TNameState::NotAFile << "/data (not a file)";
    // An empty name yields only the parenthesised suffix, with no leading space.
    QTest::newRow("empty name") << "" << TNameState::Missing << "(not found)";
}

void TestLegend::hint() {
    QFETCH(QString, name);
    QFETCH(TNameState, state);
    QTEST(LegendHint(name, state), "expected");
}
