// The History chart's layout as plain functions: where records and ticks go, what the mouse takes
// there, the range scale, and the time axis estimated from an interval and a modification time.

#include "ChartLayout.h"
#include "HistoryChart.h"
#include "RecordClock.h"
#include "ViewChoice.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// Builds a one-series scene of `records` records, each with largest, median and reach all equal to
// `range`. No interval is set, so the bottom axis counts records. A fixed font family keeps the
// label widths the same from run to run.
THistoryChartScene SceneOf(qint64 records, double range = 100.0) {
    THistoryChartScene scene;
    scene.Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    THistorySeries series{QStringLiteral("site.bin"), Qt::blue, TFileHistory(),
                          QDateTime(QDate(2026, 12, 17), QTime(18, 0), QTimeZone::utc())};
    for (qint64 r = 0; r < records; ++r)
        series.History.addStats({range, range, range});
    scene.Series.push_back(std::move(series));
    return scene;
}

// A clock of `count` records spaced `interval` seconds apart, the last one written at `last` UTC.
TRecordClock Clock(qint64 count, qint64 interval, QTime last = QTime(18, 0)) {
    return {count, QDateTime(QDate(2026, 12, 17), last, QTimeZone::utc()), interval};
}

} // namespace

class TestChartLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clickAtATickChoosesIt_data();
    void clickAtATickChoosesIt();
    void roundRecordTicks();
    void rangeScale_data();
    void rangeScale();
    void recordTimes();
    void timeTicks_data();
    void timeTicks();
    void timedAxis();
    void readoutStaysInside();
};

// Record counts below, near and far above the number of columns. recordAt must both spread one
// record over several columns and squeeze many records into one column.
void TestChartLayout::clickAtATickChoosesIt_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<int>("width");
    QTest::newRow("fewer records than columns") << qint64(50) << 500;
    QTest::newRow("a day of minutes") << qint64(1440) << 500;
    QTest::newRow("a thousand") << qint64(1000) << 700;
    QTest::newRow("one record") << qint64(1) << 400;
    QTest::newRow("seven records, wide") << qint64(7) << 1200;
    QTest::newRow("five million, narrow") << qint64(5000000) << 300;
}

// For each tick, xOf and recordAt must invert each other. The label must be the record number
// counted from 1 and must lie fully inside the image width.
void TestChartLayout::clickAtATickChoosesIt() {
    QFETCH(qint64, records);
    QFETCH(int, width);
    const THistoryChartScene scene = SceneOf(records);
    const THistoryChartLayout layout(scene, width, 300);
    const QRect area = layout.area();
    QVERIFY(!layout.ticks().empty());
    QCOMPARE(layout.ticks().front().Record, qint64(0));
    const QFontMetrics metrics(scene.Font);
    for (const THistoryTick &tick : layout.ticks()) {
        QCOMPARE(tick.X, layout.xOf(tick.Record));
        QCOMPARE(layout.recordAt(tick.X), std::optional<qint64>(tick.Record));
        QCOMPARE(tick.Text, FormatRecordNumber(tick.Record + 1));
        // Every label within the chart, the last one too.
        QVERIFY(tick.TextLeft >= 0);
        QVERIFY(tick.TextLeft + metrics.horizontalAdvance(tick.Text) <= width);
    }
    // The first column takes the first record and the last the last; nothing outside the area;
    // no record is skipped or taken twice out of order.
    QCOMPARE(layout.recordAt(area.left()), std::optional<qint64>(0));
    // area.right() is inclusive: the last pixel column inside the area.
    QCOMPARE(layout.recordAt(area.right()), std::optional<qint64>(records - 1));
    QVERIFY(!layout.recordAt(area.left() - 1));
    QVERIFY(!layout.recordAt(area.right() + 1));
    // Starting at -1 lets column 0 hold record 0. Equal records in neighbouring columns are
    // allowed where one record spans several columns.
    qint64 before = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        const qint64 record = *layout.recordAt(x);
        QVERIFY(record >= before);
        before = record;
    }
    // Where every record has a column, the record's own column takes it.
    if (records <= area.width()) {
        for (qint64 r = 0; r < records; ++r)
            QCOMPARE(layout.recordAt(layout.xOf(r)), std::optional<qint64>(r));
    }
    // One past the last record maps to area.right() + 1, the half-open right end of the area.
    QCOMPARE(layout.xOf(records), area.left() + area.width());
}

void TestChartLayout::roundRecordTicks() {
    // 1440 records on 500 px give labels only at record numbers 1, 500 and 1000: the first record,
    // then round steps.
    const THistoryChartLayout layout(SceneOf(1440), 500, 300);
    QStringList texts;
    for (const THistoryTick &tick : layout.ticks())
        texts.append(tick.Text);
    QCOMPARE(texts, (QStringList{FormatRecordNumber(1), FormatRecordNumber(500),
                                 FormatRecordNumber(1000)}));
    // 50 records on 700 px step by 10, and the last record, 50, is labelled too.
    const THistoryChartLayout fifty(SceneOf(50), 700, 300);
    QCOMPARE(fifty.ticks().back().Text, QStringLiteral("50"));
    QCOMPARE(fifty.ticks()[1].Text, QStringLiteral("10"));
}

// Each row gives the largest value, the expected step and the text of the last tick; a step of 0
// or an empty text skips that check.
void TestChartLayout::rangeScale_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("lastText");
    const double max = std::numeric_limits<double>::max();
    // Zero, infinity and the smallest subnormal all fall back to a step of 0.2 that ends at 1.0.
    QTest::newRow("nothing") << 0.0 << 0.2 << QStringLiteral("1.0");
    QTest::newRow("a receiver") << 240.0 << 100.0 << QStringLiteral("200");
    // Near the largest double, the ticks 0, 5e307, 1e308 and 1.5e308 stay finite, with the last in
    // exponent form. Top must stay finite even though it has to cover 1.7e308.
    QTest::newRow("1.7e308") << 1.7e308 << 5e307 << QStringLiteral("1.5e+308");
    QTest::newRow("the largest double") << max << 5e307 << QStringLiteral("1.5e+308");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.2
                              << QStringLiteral("1.0");
    // 1e-300 gets a step of 2e-301, which is five steps from 0 to a last tick of 1e-300.
    QTest::newRow("tiny") << 1e-300 << 2e-301 << QStringLiteral("1e-300");
    QTest::newRow("smallest subnormal") << 5e-324 << 0.2 << QStringLiteral("1.0");
}

void TestChartLayout::rangeScale() {
    QFETCH(double, largest);
    QFETCH(double, step);
    QFETCH(QString, lastText);
    const TRangeScale scale = RangeScaleOf(largest);
    QVERIFY(std::isfinite(scale.Top) && scale.Top > 0.0);
    QVERIFY(std::isfinite(scale.Step) && scale.Step > 0.0);
    QVERIFY(scale.Ticks >= 2 && scale.Ticks <= 6);
    QVERIFY(scale.tick(scale.Ticks - 1) <= scale.Top);
    // Top must cover the largest value only when that value is finite and positive.
    if (std::isfinite(largest) && largest > 0.0)
        QVERIFY(scale.Top >= largest);
    if (step > 0.0)
        QCOMPARE(scale.Step, step);
    if (!lastText.isEmpty())
        QCOMPARE(scale.text(scale.Ticks - 1).replace(QLocale().decimalPoint(), QStringLiteral(".")),
                 lastText);
    for (int tick = 0; tick < scale.Ticks; ++tick)
        QVERIFY(scale.text(tick).size() <= 10);
}

void TestChartLayout::recordTimes() {
    // 1440 records a minute apart end at 18:00, so record 0 is 1439 minutes earlier: 18:01 on the
    // previous day.
    const TRecordClock clock = Clock(1440, 60);
    QCOMPARE(clock.timeOf(1439), clock.Last);
    QCOMPARE(clock.timeOf(0), QDateTime(QDate(2026, 12, 16), QTime(18, 1), QTimeZone::utc()));
    QCOMPARE(RecordTimeText(clock, 0), QStringLiteral("2026-12-16 18:01"));
    // Ten records 30 s apart put record 0 at 9 × 30 = 270 s before 18:00, which is 17:55:30, shown
    // with seconds.
    QCOMPARE(RecordTimeText(Clock(10, 30), 0), QStringLiteral("2026-12-17 17:55:30"));
    // A span of one record reads as one time, and a longer span as "from … to …"; both carry the
    // prefix "estimated".
    QCOMPARE(SpanTimeText(clock, 1439, 1439), QStringLiteral("estimated 2026-12-17 18:00"));
    QCOMPARE(SpanTimeText(clock, 0, 1439),
             QStringLiteral("estimated 2026-12-16 18:01 to 2026-12-17 18:00"));
    // 90 s reads as "1 min 30 s", and 3600 s as "1 h" with no zero parts.
    QCOMPARE(IntervalText(90), QStringLiteral("1 min 30 s"));
    QCOMPARE(IntervalText(3600), QStringLiteral("1 h"));
    QCOMPARE(EstimateNote(clock), QStringLiteral("times estimated: one record every 1 min, the "
                                                 "last at 2026-12-17 18:00 (the file's last "
                                                 "change)"));
    // Unknown without an interval or a time; too far back for a date is no time, not a crash.
    QVERIFY(!Clock(1440, 0).known());
    QVERIFY(RecordTimeText(Clock(1440, 0), 3).isEmpty());
    QVERIFY(EstimateNote({1440, QDateTime(), 60}).isEmpty());
    // (2^50 − 1) × 2^40 seconds exceeds the range of qint64. timeOf(0) must then give an invalid
    // time and TimeTicks no ticks, with no crash.
    const TRecordClock far{qint64(1) << 50, clock.Last, qint64(1) << 40};
    QVERIFY(!far.timeOf(0).isValid());
    QVERIFY(TimeTicks(far, 6).empty());
}

void TestChartLayout::timeTicks_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<QTime>("last");
    // In the half-minute row, record r falls at 12:34:56 − (99 − r) × 30 s. Record 29 is at
    // 11:59:56, 4 s from 12:00, and nearer than record 30 at 12:00:26.
    QTest::addColumn<QList<qint64>>("records");
    QTest::addColumn<QStringList>("texts");
    // A day of minutes: every six hours, on the records written then.
    QTest::newRow("a day of minutes")
        << qint64(1440) << qint64(60) << QTime(18, 0) << QList<qint64>{359, 719, 1079, 1439}
        << QStringList{"00:00", "06:00", "12:00", "18:00"};
    // Half-minute records not on round times: each tick on the nearest record.
    QTest::newRow("half minutes, off the minute")
        << qint64(100) << qint64(30) << QTime(12, 34, 56) << QList<qint64>{9, 29, 49, 69, 89}
        << QStringList{"11:50", "12:00", "12:10", "12:20", "12:30"};
    // 31 records a second apart, ending at 00:00:30, start exactly at midnight. Ticks every 5 s
    // land on records 0 to 30, which is seven ticks for the argument 6, each with seconds in its
    // label.
    QTest::newRow("seconds") << qint64(31) << qint64(1) << QTime(0, 0, 30)
                             << QList<qint64>{0, 5, 10, 15, 20, 25, 30}
                             << QStringList{"00:00:00", "00:00:05", "00:00:10", "00:00:15",
                                            "00:00:20", "00:00:25", "00:00:30"};
}

void TestChartLayout::timeTicks() {
    QFETCH(qint64, count);
    QFETCH(qint64, interval);
    QFETCH(QTime, last);
    QFETCH(QList<qint64>, records);
    QFETCH(QStringList, texts);
    QList<qint64> gotRecords;
    QStringList gotTexts;
    // The records and texts are collected in order so that whole lists are compared, order
    // included.
    for (const TTimeTick &tick : TimeTicks(Clock(count, interval, last), 6)) {
        gotRecords.append(tick.Record);
        gotTexts.append(tick.Text);
    }
    QCOMPARE(gotRecords, records);
    QCOMPARE(gotTexts, texts);
}

void TestChartLayout::timedAxis() {
    // With the interval, the bottom axis and the readout tell the estimated times.
    THistoryChartScene scene = SceneOf(1440);
    // With the interval set, the axis switches from record numbers to estimated times, and each
    // time tick must still hit its own record.
    scene.IntervalSeconds = 60;
    const THistoryChartLayout layout(scene, 600, 300);
    QStringList texts;
    for (const THistoryTick &tick : layout.ticks()) {
        texts.append(tick.Text);
        QCOMPARE(layout.recordAt(tick.X), std::optional<qint64>(tick.Record));
    }
    QCOMPARE(texts, (QStringList{"00:00", "06:00", "12:00", "18:00"}));
    // Record index 359 is told as record 360, and its time is 1080 minutes before the 18:00 end:
    // 00:00.
    QVERIFY(HistoryReadout(scene, 359)
                .startsWith(QStringLiteral("record 360, estimated 2026-12-17 00:00: reach ")));
}

void TestChartLayout::readoutStaysInside() {
    // Two files with long names on a narrow chart: the readout is longer than its line.
    THistoryChartScene scene = SceneOf(50);
    scene.Series.front().Name = QStringLiteral("/var/lib/receiver/north-mast/polardata-day.bin");
    THistoryChartScene other = SceneOf(30, 80.0);
    other.Series.front().Name = QStringLiteral("/var/lib/receiver/south-mast/polardata-day.bin");
    other.Series.front().Colour = Qt::red;
    // A second series of 30 records with range 80 joins the first, so the readout gets one part
    // per file.
    scene.Series.push_back(std::move(other.Series.front()));
    const int width = 420;
    const THistoryChartLayout layout(scene, width, 260);
    // Puts the mouse on record 20's column before the chart is painted.
    scene.MouseX = layout.xOf(20);
    const QString readout = HistoryReadout(scene, 20);
    // The case only means something if the readout is wider than the plot area.
    QVERIFY(QFontMetrics(scene.Font).horizontalAdvance(readout) > layout.area().width());
    // The image starts out uninitialised, so the white check below also requires the painter to
    // fill the background.
    QImage image(width, 260, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintHistoryChart(painter, scene, width, 260);
    painter.end();
    // Nothing of it is drawn left of the axis on its line: the record is told there, right-aligned,
    // and each file's part beside its name.
    const int top = layout.readoutTop();
    for (int y = top; y < std::min(image.height(), top + QFontMetrics(scene.Font).height()); ++y) {
        for (int x = 0; x < layout.area().left(); ++x)
            QVERIFY2(image.pixelColor(x, y) == QColor(Qt::white), qPrintable(QString::number(x)));
    }
    // Record index 20 is told as record 21, the file by its base name without the directory, and
    // the reach with one decimal.
    QVERIFY(readout.startsWith(QStringLiteral("record 21: polardata-day.bin: reach 100.0")));
}

QTEST_MAIN(TestChartLayout)
#include "tst_chartlayout.moc"
