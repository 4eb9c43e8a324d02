/*
 * Drives the form's History features end to end. These are: choosing one record, an envelope or a
 * change on the polar plot by keys, by a click or drag on the History chart and by playback; and
 * limiting the chart to a sector of bearings. Each test opens a TFormFixture over files written
 * here and checks the shown plot's statement lines, accessible names, the chart's readouts and its
 * painted pixels. The chart is built only when the History page, tab 2, is shown or a choice needs
 * it, so tests switch pages and wait with QTRY before reading its series. PlayedRecord, SectorOf,
 * KeepSector and the bearing helpers are also checked as plain functions against tables of worked
 * cases.
 */
#include "BearingSector.h"
#include "FormFixture.h"
#include "HistoryChart.h"
#include "HistoryView.h"
#include "PolarFileReader.h"
#include "PolarImage.h"
#include "RawListing.h"
#include "TestFiles.h"
#include "ViewChoice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

// Choosing what the plot draws of a file's records, through the keyboard on the plot, the mouse
// on the History page's chart and the player; with nothing chosen the plot is the one it always
// was.
class TestHistoryView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageAfterThePlot();
    void chartBuiltWhenNeeded();
    void keysOnThePlot_data();
    void keysOnThePlot();
    void latestAgainIsTheSamePicture();
    void chartClickAndDrag();
    void clickAtADrawnTick_data();
    void clickAtADrawnTick();
    void playStopsAtTheEndAndOnAKey();
    void wholeSpanPaces_data();
    void wholeSpanPaces();
    void playsTheWholeSpanInATime();
    void percentileEnvelopeChoice();
    void sectorOfText_data();
    void sectorOfText();
    void sectorGeometry();
    void sectorChart();

private:
    TTestFiles FFiles;
    // Fifty records where record n, counted from 1, is uniformly 98 + 2n, so ranges run from 100
    // to 198.
    QString FPath;
    // A thousand records cycling through 100 to 136, giving the chart a long axis to label.
    QString FLongPath;
};

namespace {
// Record count of FPath, used in the expected statements.
constexpr int Records = 50;

// The first statement line names the current choice; the list is empty when nothing is chosen.
QStringList Statement(const TFormFixture &fixture) {
    return fixture.Form->ShownPlot().Options.StatementLines;
}
} // namespace

void TestHistoryView::initTestCase() {
    std::vector<TFileRecord> records;
    for (int r = 0; r < Records; ++r)
        records.push_back(TTestFiles::uniform(100.0 + 2 * r));
    FPath = FFiles.write(QStringLiteral("history.bin"), records);
    records.clear();
    for (int r = 0; r < 1000; ++r)
        records.push_back(TTestFiles::uniform(100.0 + r % 37));
    FLongPath = FFiles.write(QStringLiteral("long.bin"), records);
}

void TestHistoryView::pageAfterThePlot() {
    TFormFixture fixture({FPath});
    auto *pages = fixture.child<QTabWidget>("PageControl1");
    // The polar plot is tab 1 and the form opens on it; History is tab 2 of 3.
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(1), QStringLiteral("Polar Plot"));
    QCOMPARE(pages->tabText(2), QStringLiteral("History"));
    QCOMPARE(pages->currentIndex(), 1);
    pages->setCurrentIndex(2);
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    // QTRY waits for the chart, which is filled only after its page is shown.
    QTRY_COMPARE(chart->recordCount(), qint64(Records));
    QCOMPARE(chart->series().size(), std::size_t(1));
    // The last bucket holds record 50 alone: 100 + 2 × 49 = 198.
    QCOMPARE(chart->series()[0].History.buckets().back().LargestHigh, 100.0 + 2 * (Records - 1));
}

void TestHistoryView::chartBuiltWhenNeeded() {
    TTestFiles files;
    std::vector<TFileRecord> records;
    for (int r = 0; r < Records; ++r) {
        TFileRecord record = TTestFiles::uniform(100.0 + 2 * r);
        record.Ranges[std::size_t(r)] = 900.0 + r; // a stray report
        records.push_back(record);
    }
    const QString path = files.write(QStringLiteral("day.bin"), records);
    TFormFixture fixture({path});
    THistoryView *history = fixture.Form->History();
    auto *pages = fixture.child<QTabWidget>("PageControl1");
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    // Re-processes the file list as it stands, as a reload of the form does.
    const auto reload = [&] { fixture.Form->ProcessFileList(fixture.Form->FileListText()); };

    // Reloads of the Polar Plot page build no chart; the records are counted all the same.
    reload();
    QVERIFY(!history->chartBuilt());
    QVERIFY(chart->series().empty());
    // The record count is kept even though no chart was built.
    QCOMPARE(history->recordCount(), qint64(Records));

    // Showing the History page builds it: the chart the reader's pass gives.
    pages->setCurrentIndex(2);
    QTRY_VERIFY(history->chartBuilt());
    TFileHistory direct;
    TPolarRecord read;
    TRawListing listing;
    // A single pass of the polar reader, with SinkFor as its sink, gives the reference history
    // that the chart must match bucket by bucket.
    ReadPolarFile(path, read, listing, {}, THistoryView::SinkFor(direct));
    QCOMPARE(chart->series().size(), std::size_t(1));
    const auto &buckets = chart->series()[0].History.buckets();
    QCOMPARE(buckets.size(), direct.buckets().size());
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const THistoryBucket &got = buckets[i];
        const THistoryBucket &expected = direct.buckets()[i];
        QCOMPARE(got.First, expected.First);
        QCOMPARE(got.Count, expected.Count);
        QCOMPARE(got.LargestLow, expected.LargestLow);
        QCOMPARE(got.LargestHigh, expected.LargestHigh);
        QCOMPARE(got.MedianLow, expected.MedianLow);
        QCOMPARE(got.MedianHigh, expected.MedianHigh);
    }
    // Painting the chart's own scene and a copy holding the reference history must give the same
    // picture.
    THistoryChartScene expected = chart->scene();
    expected.Series[0].History = direct;
    const auto painted = [&](const THistoryChartScene &scene) {
        QImage image(chart->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        PaintHistoryChart(painter, scene, image.width(), image.height());
        return image;
    };
    QCOMPARE(painted(chart->scene()), painted(expected));

    // Built, it stays through reloads of the plot while the file is the same...
    pages->setCurrentIndex(1);
    reload();
    // A reload with the file unchanged keeps the built chart.
    QVERIFY(history->chartBuilt());
    QCOMPARE(chart->recordCount(), qint64(Records));
    // ...and goes when the file changes; a record chosen on the plot builds it again.
    records.push_back(TTestFiles::uniform(300.0));
    files.write(QStringLiteral("day.bin"), records);
    reload();
    QVERIFY(!history->chartBuilt());
    QCOMPARE(history->recordCount(), qint64(Records + 1));
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    // Left from the latest chooses record 50 of 51. With a record chosen, the next reload builds
    // the chart again.
    QTest::keyClick(plot, Qt::Key_Left);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("record 50 of 51"));
    reload();
    QVERIFY(history->chartBuilt());
    QCOMPARE(chart->recordCount(), qint64(Records + 1));
}

void TestHistoryView::keysOnThePlot_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("statement");
    QTest::newRow("left from the latest")
        << QList<int>{Qt::Key_Left} << QStringLiteral("record 49 of 50");
    QTest::newRow("right stops at the last")
        << QList<int>{Qt::Key_Right, Qt::Key_Right} << QStringLiteral("record 50 of 50");
    QTest::newRow("home, then right")
        << QList<int>{Qt::Key_Home, Qt::Key_Right} << QStringLiteral("record 2 of 50");
    // Home goes to record 1, and each PageDown moves a tenth of 50, five records, so two of them
    // reach 11. The next row's PageUp from record 2 stops at 1.
    QTest::newRow("a tenth down") << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown}
                                  << QStringLiteral("record 11 of 50");
    QTest::newRow("a tenth up stops at the first")
        << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_PageUp}
        << QStringLiteral("record 1 of 50");
    QTest::newRow("end") << QList<int>{Qt::Key_Home, Qt::Key_End}
                         << QStringLiteral("record 50 of 50");
    // E takes the envelope of every record; C takes the change from the first record to the last.
    QTest::newRow("envelope") << QList<int>{Qt::Key_E} << QStringLiteral("records 1–50: envelope");
    QTest::newRow("change") << QList<int>{Qt::Key_C} << QStringLiteral("change from 1 to 50");
}

void TestHistoryView::keysOnThePlot() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, statement);
    TFormFixture fixture({FPath});
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    // A click gives the plot the keyboard.
    QTest::mouseClick(plot, Qt::LeftButton, {}, plot->rect().center());
    QTRY_VERIFY(plot->hasFocus());
    for (const int key : keys)
        QTest::keyClick(plot, Qt::Key(key));
    QVERIFY(!Statement(fixture).isEmpty());
    QCOMPARE(Statement(fixture).first(), statement);
    // The accessible name carries the same statement for a screen reader.
    QCOMPARE(plot->accessibleName(), QStringLiteral("Polar plot: ") + statement);
    // The legend's extents stay those of all records.
    QVERIFY(fixture.text("LabelBlue").contains(QStringLiteral("198.0")));
}

void TestHistoryView::latestAgainIsTheSamePicture() {
    TFormFixture fixture({FPath});
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    const QImage latest = fixture.plotPicture();
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_Home);
    const QImage first = fixture.plotPicture();
    // Home changes the picture, since record 1 is 100 against the latest's 198.
    QVERIFY(first != latest);
    // The first record is uniformly 100: its outline is a circle of 100 at this scale.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[0], 100.0);
    // Escape clears the choice: no statement, the latest picture back pixel for pixel, and the
    // plain accessible name.
    QTest::keyClick(plot, Qt::Key_Escape);
    QVERIFY(Statement(fixture).isEmpty());
    QCOMPARE(fixture.plotPicture(), latest);
    QCOMPARE(plot->accessibleName(), QStringLiteral("Polar plot"));
}

void TestHistoryView::chartClickAndDrag() {
    TFormFixture fixture({FPath});
    auto *pages = fixture.child<QTabWidget>("PageControl1");
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    pages->setCurrentIndex(2);
    QTRY_VERIFY(chart->isVisible());
    // Find the x of record 10 and of record 30 from the chart's own mapping.
    int x10 = -1;
    int x30 = -1;
    for (int x = 0; x < chart->width(); ++x) {
        const auto record = chart->recordAt(x);
        if (record && *record == 9 && x10 < 0)
            x10 = x;
        if (record && *record == 29 && x30 < 0)
            x30 = x;
    }
    QVERIFY(x10 >= 0 && x30 > x10);
    const int y = chart->height() / 2;
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(x10, y));
    QCOMPARE(Statement(fixture).first(), QStringLiteral("record 10 of 50"));
    // Record 10 is uniformly 100 + 2 × 9 = 118, so its reach and its median are both 118.0.
    QVERIFY(chart->readoutAt(x10).startsWith(QStringLiteral("record 10: reach 118.0, median "
                                                            "118.0")));

    // A drag from record 10 to record 30 chooses the envelope of those records.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(x10, y));
    QTest::mouseMove(chart, QPoint(x10 + 10, y));
    QTest::mouseMove(chart, QPoint(x30, y));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(x30, y));
    QCOMPARE(Statement(fixture).first(), QStringLiteral("records 10–30: envelope"));
    // The envelope's largest at any bearing is record 30's 100 + 2 × 29 = 158.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[123], 158.0);
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("records 10–30: envelope"));
}

void TestHistoryView::clickAtADrawnTick_data() {
    QTest::addColumn<bool>("longFile");
    QTest::addColumn<int>("pointSize"); // a font given to the chart after it was made; 0 none
    QTest::newRow("50 records, the window's font") << false << 0;
    QTest::newRow("1,000 records, the window's font") << true << 0;
    QTest::newRow("1,000 records, a larger font") << true << 15;
}

void TestHistoryView::clickAtADrawnTick() {
    QFETCH(bool, longFile);
    QFETCH(int, pointSize);
    const QString path = longFile ? FLongPath : FPath;
    const qint64 count = longFile ? 1000 : Records;
    TFormFixture fixture({path});
    auto *pages = fixture.child<QTabWidget>("PageControl1");
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    pages->setCurrentIndex(2);
    QTRY_VERIFY(chart->isVisible());
    // The font is set after the chart is made, so its layout and ticks must follow the new font.
    if (pointSize > 0) {
        QFont font = chart->font();
        font.setPointSize(pointSize);
        chart->setFont(font);
    }
    // The ticks as painted: the short marks below the frame, in the axis colour.
    const THistoryChartLayout layout = chart->chartLayout();
    // grab() paints the chart as shown; pixels two rows below the frame in (64, 64, 64) are the
    // tick marks.
    const QImage painted = chart->grab().toImage();
    QList<int> drawn;
    for (int x = layout.area().left(); x < painted.width(); ++x) {
        if (painted.pixelColor(x, layout.area().bottom() + 2) == QColor(64, 64, 64))
            drawn.append(x);
    }
    // There must be as many drawn marks as the layout has ticks, each at its layout X, so the
    // layout the clicks rely on is the one painted.
    QCOMPARE(drawn.size(), qsizetype(layout.ticks().size()));
    QVERIFY(drawn.size() >= 3);
    const int y = layout.area().center().y();
    for (std::size_t t = 0; t < layout.ticks().size(); ++t) {
        const THistoryTick &tick = layout.ticks()[t];
        QCOMPARE(drawn[qsizetype(t)], tick.X);
        // The record its label names, in the readout and on the plot.
        QTest::mouseMove(chart, QPoint(tick.X, y));
        // A tick's label must be the record that the readout names there; on failure the readout
        // is printed.
        QVERIFY2(chart->readoutAt(tick.X).startsWith(QStringLiteral("record ") + tick.Text +
                                                     QLatin1Char(':')),
                 qPrintable(chart->readoutAt(tick.X)));
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(tick.X, y));
        // Clicking at the tick chooses that same record, out of the file's count.
        QCOMPARE(Statement(fixture).first(),
                 QStringLiteral("record %1 of %2").arg(tick.Text, FormatRecordNumber(count)));
    }
    // The first column of the chart chooses the first record, the last the last.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(layout.area().left(), y));
    // choice().First counts from 0, so the left column gives 0 and the right one gives count − 1.
    QCOMPARE(fixture.Form->History()->choice().First, qint64(0));
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(layout.area().right(), y));
    QCOMPARE(fixture.Form->History()->choice().First, count - 1);
}

void TestHistoryView::playStopsAtTheEndAndOnAKey() {
    TFormFixture fixture({FPath});
    THistoryView *history = fixture.Form->History();
    auto *pace = fixture.child<QComboBox>("ComboBoxPace");
    // At 50 records a second the file plays out in about a second; the 60 s timeout only bounds a
    // stall.
    pace->setCurrentIndex(pace->findText(QStringLiteral("50 records a second")));
    QVERIFY(pace->currentIndex() >= 0);
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_P);
    // P starts playback, which stops by itself on the last record.
    QVERIFY(history->playing());
    QTRY_VERIFY_WITH_TIMEOUT(!history->playing(), 60000);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("record 50 of 50"));

    // Started again from the first record; a key stops it where it is.
    QTest::keyClick(plot, Qt::Key_Home);
    fixture.child<QPushButton>("ButtonPlay")->click();
    QVERIFY(history->playing());
    // Waits until playback reaches at least index 2, record 3, so that the Space press lands
    // mid-play.
    QTRY_VERIFY_WITH_TIMEOUT(history->choice().First >= 2, 30000);
    QTest::keyClick(plot, Qt::Key_Space);
    QVERIFY(!history->playing());
    const qint64 stoppedAt = history->choice().First;
    // A further 200 ms with no change shows that playback no longer advances.
    QTest::qWait(200);
    QCOMPARE(history->choice().First, stoppedAt);
    // It stopped short of the last record, so the key stopped it, not the end of the file.
    QVERIFY(stoppedAt < Records - 1);
}

void TestHistoryView::wholeSpanPaces_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("span");
    QTest::addColumn<qint64>("record");
    // A year of records a minute in 10 s: half way at 5 s, the last at 10 s and after.
    QTest::newRow("a year, half way")
        << qint64(0) << qint64(5000) << qint64(525600) << qint64(10000) << qint64(262799);
    QTest::newRow("a year, at the end")
        << qint64(0) << qint64(10000) << qint64(525600) << qint64(10000) << qint64(525599);
    QTest::newRow("past the end") << qint64(0) << qint64(99000) << qint64(525600) << qint64(10000)
                                  << qint64(525599);
    // From a record inside, at the same pace.
    QTest::newRow("from inside") << qint64(100) << qint64(30000) << qint64(1440) << qint64(60000)
                                 << qint64(819);
    // 49 × 1000 / 10000 = 4.9 gives record 4.
    QTest::newRow("a few records")
        << qint64(0) << qint64(1000) << qint64(50) << qint64(10000) << qint64(4);
    // No time elapsed leaves playback at its starting record, 7.
    QTest::newRow("at the start") << qint64(7) << qint64(0) << qint64(50) << qint64(10000)
                                  << qint64(7);
}

void TestHistoryView::wholeSpanPaces() {
    QFETCH(qint64, from);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, count);
    QFETCH(qint64, span);
    QFETCH(qint64, record);
    QCOMPARE(PlayedRecord(from, elapsed, count, span), record);
}

void TestHistoryView::playsTheWholeSpanInATime() {
    TFormFixture fixture({FPath});
    THistoryView *history = fixture.Form->History();
    auto *pace = fixture.child<QComboBox>("ComboBoxPace");
    const QStringList spans{QStringLiteral("the whole span in 10 s"),
                            QStringLiteral("the whole span in 30 s"),
                            QStringLiteral("the whole span in 1 min")};
    // The whole-span paces sit in the same list as the records-a-second paces.
    for (const QString &text : spans)
        QVERIFY2(pace->findText(text) >= 0, qPrintable(text));
    // The records a second are as they were, and first.
    QCOMPARE(pace->itemText(0), QStringLiteral("2 records a second"));
    // The default pace stays 10 records a second, and the records-a-second items come first.
    QCOMPARE(pace->currentText(), QStringLiteral("10 records a second"));
    // With a 10 s span, the 50 records play out in about 10 s.
    pace->setCurrentIndex(pace->findText(spans[0]));
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_P);
    QVERIFY(history->playing());
    QTRY_VERIFY_WITH_TIMEOUT(!history->playing(), 60000);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("record 50 of 50"));
}

void TestHistoryView::percentileEnvelopeChoice() {
    TFormFixture fixture({FPath});
    auto *kind = fixture.child<QComboBox>("ComboBoxEnvelope");
    // The default envelope kind is the largest, and the combo box is reachable by Tab.
    QCOMPARE(kind->currentText(), QStringLiteral("envelope: largest"));
    QCOMPARE(kind->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_E);
    // The largest envelope of all 50 records is record 50's 198.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[0], 198.0);
    // Chosen while the envelope is drawn, it draws the percentile: of 100, 102, … 198, the 48th.
    kind->setCurrentIndex(1);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("records 1–50: 95th percentile envelope"));
    // The 48th of the sorted values is 100 + 2 × 47 = 194.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[0], 194.0);
    // And it stays chosen for the next envelope, by the keyboard or a drag.
    QTest::keyClick(plot, Qt::Key_Home);
    QTest::keyClick(plot, Qt::Key_E);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("records 1–50: 95th percentile envelope"));
    // Going back to index 0 relabels the statement at once as the plain envelope.
    kind->setCurrentIndex(0);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("records 1–50: envelope"));
}

void TestHistoryView::sectorOfText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Empty or blank text means all bearings. A range needs two bearings from 0 to 359 joined by a
    // hyphen or an en dash, and a start above the end wraps through north. A single bearing, 360,
    // words or a leading minus give no sector.
    QTest::newRow("empty") << "" << true << true << 0 << 359;
    QTest::newRow("spaces") << "   " << true << true << 0 << 359;
    QTest::newRow("hyphen") << "90-180" << true << false << 90 << 180;
    QTest::newRow("en dash, spaces") << " 90 – 180 " << true << false << 90 << 180;
    QTest::newRow("through north") << "300-30" << true << false << 300 << 30;
    QTest::newRow("one degree") << "7-7" << true << false << 7 << 7;
    QTest::newRow("past 359") << "350-360" << false << false << 0 << 0;
    QTest::newRow("one bearing") << "90" << false << false << 0 << 0;
    QTest::newRow("words") << "north" << false << false << 0 << 0;
    QTest::newRow("negative") << "-10-20" << false << false << 0 << 0;
}

void TestHistoryView::sectorOfText() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, all);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto sector = SectorOf(text);
    QCOMPARE(sector.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(sector->All, all);
    if (!all) {
        QCOMPARE(sector->From, from);
        QCOMPARE(sector->To, to);
        // Formatting a sector for the field and parsing that text back must give the same sector.
        QCOMPARE(SectorOf(SectorFieldText(*sector)), sector);
    }
}

void TestHistoryView::sectorGeometry() {
    // Through north: 300 to 359 and 0 to 30.
    const TBearingSector north{false, 300, 30};
    // Both ends of the sector are included.
    QVERIFY(north.contains(300) && north.contains(359) && north.contains(0) && north.contains(30));
    QVERIFY(!north.contains(31) && !north.contains(299) && !north.contains(180));
    // Ranges are all 100; the values after the first BearingCount are 5.
    TFileRecord record = TTestFiles::uniform(100.0, 5.0);
    std::vector<double> kept;
    // KeepSector turns ranges outside the sector into NaN and leaves the values after the first
    // BearingCount as they are.
    KeepSector(record.Ranges.data(), 1, north, kept);
    QCOMPARE(kept.size(), std::size_t(ValuesPerRecord));
    QCOMPARE(kept[0], 100.0);
    QCOMPARE(kept[330], 100.0);
    QVERIFY(std::isnan(kept[31]) && std::isnan(kept[299]));
    QCOMPARE(kept[BearingCount + 100], 5.0); // the second values stay
    // Bearings on a plot that is wider than high, as the frame scales it.
    QCOMPARE(PlotBearingAt(200, 10, 400, 300), 0.0);
    QCOMPARE(PlotBearingAt(390, 150, 400, 300), 90.0);
    QCOMPARE(PlotBearingAt(200, 290, 400, 300), 180.0);
    QCOMPARE(PlotBearingAt(10, 150, 400, 300), 270.0);
    QCOMPARE(PlotBearingAt(400, 0, 400, 300), 45.0);
    // SectorBetween drops the fractions, so 350.5 and 20.2 give 350 to 20 through north.
    QCOMPARE(SectorBetween(350.5, 20.2), (TBearingSector{false, 350, 20}));
}

void TestHistoryView::sectorChart() {
    // Bearings 0 to 89 reach 100 + r in record r; all the others 500 throughout.
    std::vector<TFileRecord> written;
    for (int r = 0; r < 20; ++r) {
        TFileRecord record = TTestFiles::uniform(500.0);
        for (int b = 0; b < 90; ++b)
            record.Ranges[std::size_t(b)] = 100.0 + r;
        written.push_back(record);
    }
    TFormFixture fixture({FFiles.write(QStringLiteral("sector.bin"), written)});
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    auto *field = fixture.child<QLineEdit>("EditSector");
    // The largest of the last record in the chart's first series, or -1 before the chart is built.
    const auto lastLargest = [&] {
        return chart->series().empty() ? -1.0
                                       : chart->series()[0].History.buckets().back().LargestHigh;
    };
    QCOMPARE(field->placeholderText(), QStringLiteral("all bearings"));

    // The chart is built when its page is shown.
    fixture.child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    QTRY_VERIFY(field->isVisible());
    // With all bearings, the largest is the 500 of the other bearings.
    QTRY_COMPARE(lastLargest(), 500.0);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("0-89"));
    // Return applies the field: the sector is stored and the text is rewritten with an en dash.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(fixture.Form->History()->sector(), (TBearingSector{false, 0, 89}));
    QCOMPARE(field->text(), QStringLiteral("0–89"));
    // Within 0–89 the largest runs from record 1's 100 to record 20's 100 + 19 = 119.
    QCOMPARE(lastLargest(), 119.0);
    QCOMPARE(chart->series()[0].History.buckets().front().LargestHigh, 100.0);
    // The chart's description names the sector in use.
    QVERIFY(chart->accessibleDescription().contains(QStringLiteral("bearings 0–89")));
    // The plot draws the whole record still.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[200], 500.0);

    // What is no sector shows the one in use again.
    field->selectAll();
    // 400 is past 359, so this text is no sector.
    QTest::keyClicks(field, QStringLiteral("400-10"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("0–89"));

    // A Shift+drag on the plot from east to south sets the sector to those bearings.
    fixture.child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    QTRY_VERIFY(plot->isVisible());
    const QPoint centre(plot->width() / 2, plot->height() / 2);
    // The one-pixel offsets put the press just past bearing 90 and the release just past 180, and
    // SectorBetween turns these into 90 and 180.
    const QPoint east = centre + QPoint(plot->width() / 4, 1);
    const QPoint south = centre + QPoint(-1, plot->height() / 4);
    QTest::mousePress(plot, Qt::LeftButton, Qt::ShiftModifier, east);
    QTest::mouseMove(plot, south);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::ShiftModifier, south);
    QCOMPARE(fixture.Form->History()->sector(), (TBearingSector{false, 90, 180}));
    QCOMPARE(field->text(), QStringLiteral("90–180"));
    // A plain click is no sector drag.
    QTest::mouseClick(plot, Qt::LeftButton, {}, centre + QPoint(0, -plot->height() / 4));
    QCOMPARE(fixture.Form->History()->sector(), (TBearingSector{false, 90, 180}));
    // The chart of the sector chosen on the plot, not of the one before, once its page is shown.
    fixture.child<QTabWidget>("PageControl1")->setCurrentIndex(2);
    // 90–180 lies wholly in the bearings of 500, so the rebuilt chart's last largest is 500, not
    // the 119 of 0–89.
    QTRY_COMPARE(lastLargest(), 500.0);

    // Empty is every bearing.
    field->clear();
    // clear() does not emit editingFinished, so the test emits it to apply the empty field.
    Q_EMIT field->editingFinished();
    QVERIFY(fixture.Form->History()->sector().All);
}

QTEST_MAIN(TestHistoryView)
#include "tst_historyview.moc"
