// The History chart of values a file can hold but no receiver writes: huge, infinite, NaN only,
// zero only, tiny. Each must chart with a scale of a few short labels and end at once, in the
// window's painting, the PNG and the SVG alike. A chart that hung would fail here within the
// watchdog's time (set in main), not run on for ever.

#include "ChartLayout.h"
#include "HistoryChart.h"
#include "HistoryFile.h"
#include "PictureFile.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Max = std::numeric_limits<double>::max();
} // namespace

class TestChartOddValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void charts_data();
    void charts();

private:
    TTestFiles FFiles;
};

void TestChartOddValues::charts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("other"); // every seventh bearing
    QTest::newRow("1.7e308") << 1.7e308 << 1.7e308;
    QTest::newRow("the largest double") << Max << 100.0;
    QTest::newRow("+inf") << Inf << Inf;
    QTest::newRow("-inf") << -Inf << -Inf;
    QTest::newRow("+inf and -inf") << Inf << -Inf;
    QTest::newRow("all NaN") << NaN << NaN;
    QTest::newRow("all zero") << 0.0 << 0.0;
    QTest::newRow("tiny") << 5e-324 << 1e-310;
    QTest::newRow("huge negative") << -1.7e308 << -Max;
    QTest::newRow("NaN and huge") << NaN << 1.7e308;
}

void TestChartOddValues::charts() {
    QFETCH(double, value);
    QFETCH(double, other);
    TFileHistory history;
    for (int r = 0; r < 40; ++r) {
        TFileRecord record = TTestFiles::uniform(value);
        for (int b = r % 7; b < BearingCount; b += 7)
            record.Ranges[std::size_t(b)] = other;
        history.addRecords(record.Ranges.data(), 1);
    }
    for (const bool largest : {false, true}) {
        THistoryChartScene scene;
        scene.Font = QFont(QStringLiteral("DejaVu Sans"), 9);
        scene.ShowLargest = largest;
        scene.MouseX = 200;
        scene.Series.push_back({QStringLiteral("odd.bin"), Qt::blue, history, QDateTime()});
        const THistoryChartLayout layout(scene, 500, 300);
        const TRangeScale &scale = layout.scale();
        QVERIFY(std::isfinite(scale.Top) && scale.Top > 0.0);
        QVERIFY(scale.Ticks >= 2 && scale.Ticks <= 6);
        for (int tick = 0; tick < scale.Ticks; ++tick)
            QVERIFY2(scale.text(tick).size() <= 10, qPrintable(scale.text(tick)));
        // The readout stays a line, huge values with an exponent.
        const QString readout = HistoryReadout(scene, 3);
        QVERIFY2(readout.size() < 120, qPrintable(readout));

        QImage image(500, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintHistoryChart(painter, scene, 500, 300);
        painter.end();
        if (!SvgAvailable())
            continue;
        const QString svg = FFiles.path(QStringLiteral("odd.svg"));
        SaveHistoryChart(svg, scene, QSize(500, 300));
        QVERIFY(QFileInfo(svg).size() < 1024 * 1024);
    }
}

int main(int argc, char *argv[]) {
    // The watchdog ends a test function that runs for more than 60 s (the default is 5 min).
    qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
    QApplication application(argc, argv);
    TestChartOddValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chartoddvalues.moc"
