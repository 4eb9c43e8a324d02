#include "FormFixture.h"
#include "HistoryChart.h"
#include "HistoryView.h"
#include "PolarFileReader.h"
#include "PolarImage.h"
#include "RawListing.h"
#include "TestFiles.h"

#include <QComboBox>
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
    void playStopsAtTheEndAndOnAKey();

private:
    TTestFiles FFiles;
    QString FPath;
};

namespace {
constexpr int Records = 50;

QImage PlotPicture(const TFormFixture &fixture) {
    return fixture.child<TPolarImage>("ImagePolarPlot")->picture();
}

QStringList Statement(const TFormFixture &fixture) {
    return fixture.Form->ShownPlot().Options.StatementLines;
}
} // namespace

void TestHistoryView::initTestCase() {
    std::vector<TFileRecord> records;
    for (int r = 0; r < Records; ++r)
        records.push_back(TTestFiles::uniform(100.0 + 2 * r));
    FPath = FFiles.write(QStringLiteral("history.bin"), records);
}

void TestHistoryView::pageAfterThePlot() {
    TFormFixture fixture({FPath});
    auto *pages = fixture.child<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(1), QStringLiteral("Polar Plot"));
    QCOMPARE(pages->tabText(2), QStringLiteral("History"));
    QCOMPARE(pages->currentIndex(), 1);
    pages->setCurrentIndex(2);
    auto *chart = fixture.child<THistoryChart>("ChartHistory");
    QTRY_COMPARE(chart->recordCount(), qint64(Records));
    QCOMPARE(chart->series().size(), std::size_t(1));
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
    const auto reload = [&] { fixture.Form->ProcessFileList(fixture.Form->FileListText()); };

    // Reloads of the Polar Plot page build no chart; the records are counted all the same.
    reload();
    QVERIFY(!history->chartBuilt());
    QVERIFY(chart->series().empty());
    QCOMPARE(history->recordCount(), qint64(Records));

    // Showing the History page builds it: the chart the reader's pass gives.
    pages->setCurrentIndex(2);
    QTRY_VERIFY(history->chartBuilt());
    TFileHistory direct;
    TPolarRecord read;
    TRawListing listing;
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
    QTest::newRow("a tenth down") << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown}
                                  << QStringLiteral("record 11 of 50");
    QTest::newRow("a tenth up stops at the first")
        << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_PageUp}
        << QStringLiteral("record 1 of 50");
    QTest::newRow("end") << QList<int>{Qt::Key_Home, Qt::Key_End}
                         << QStringLiteral("record 50 of 50");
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
    QCOMPARE(plot->accessibleName(), QStringLiteral("Polar plot: ") + statement);
    // The legend's extents stay those of all records.
    QVERIFY(fixture.text("LabelBlue").contains(QStringLiteral("198.0")));
}

void TestHistoryView::latestAgainIsTheSamePicture() {
    TFormFixture fixture({FPath});
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    const QImage latest = PlotPicture(fixture);
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_Home);
    const QImage first = PlotPicture(fixture);
    QVERIFY(first != latest);
    // The first record is uniformly 100: its outline is a circle of 100 at this scale.
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[0], 100.0);
    QTest::keyClick(plot, Qt::Key_Escape);
    QVERIFY(Statement(fixture).isEmpty());
    QCOMPARE(PlotPicture(fixture), latest);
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
    QVERIFY(chart->readoutAt(x10).startsWith(QStringLiteral("record 10: largest 118.0, median "
                                                            "118.0")));

    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(x10, y));
    QTest::mouseMove(chart, QPoint(x10 + 10, y));
    QTest::mouseMove(chart, QPoint(x30, y));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(x30, y));
    QCOMPARE(Statement(fixture).first(), QStringLiteral("records 10–30: envelope"));
    QCOMPARE(fixture.Form->ShownPlot().Records[0].Latest.Ranges[123], 158.0);
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("records 10–30: envelope"));
}

void TestHistoryView::playStopsAtTheEndAndOnAKey() {
    TFormFixture fixture({FPath});
    THistoryView *history = fixture.Form->History();
    auto *pace = fixture.child<QComboBox>("ComboBoxPace");
    pace->setCurrentIndex(pace->count() - 1);
    auto *plot = fixture.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_P);
    QVERIFY(history->playing());
    QTRY_VERIFY_WITH_TIMEOUT(!history->playing(), 60000);
    QCOMPARE(Statement(fixture).first(), QStringLiteral("record 50 of 50"));

    // Started again from the first record; a key stops it where it is.
    QTest::keyClick(plot, Qt::Key_Home);
    fixture.child<QPushButton>("ButtonPlay")->click();
    QVERIFY(history->playing());
    QTRY_VERIFY_WITH_TIMEOUT(history->choice().First >= 2, 30000);
    QTest::keyClick(plot, Qt::Key_Space);
    QVERIFY(!history->playing());
    const qint64 stoppedAt = history->choice().First;
    QTest::qWait(200);
    QCOMPARE(history->choice().First, stoppedAt);
    QVERIFY(stoppedAt < Records - 1);
}

QTEST_MAIN(TestHistoryView)
#include "tst_historyview.moc"
