// The History page's own choices: the largest range on request and the record interval that
// dates the records, reachable by keyboard and screen reader and kept across a restart.

#include "FormFixture.h"
#include "HistoryChart.h"
#include "HistoryView.h"
#include "RegistryVariables.h"
#include "SettingsLocation.h"
#include "SettingsSandbox.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

class TestHistoryControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void reachableAndKept();

private:
    // Made in initTestCase and dropped in cleanupTestCase, so both form fixtures in
    // reachableAndKept save and read their settings inside the same sandbox. The second fixture's
    // read-back is what stands for a restart.
    std::unique_ptr<TSettingsSandbox> FSandbox;
    TTestFiles FFiles;
};

namespace {

// Finds one of the chart's context-menu actions by object name. qFatal ends the whole test run
// when none matches, so nothing is returned after the loop.
QAction *MenuAction(QWidget *chart, const QString &objectName) {
    for (QAction *action : chart->actions())
        if (action->objectName() == objectName)
            return action;
    qFatal("the chart's menu has no %s", qPrintable(objectName));
}

} // namespace

void TestHistoryControls::initTestCase() {
    // A QSKIP in initTestCase skips every test of the class, so nothing runs against the native
    // settings store.
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be moved aside");
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("tst_historycontrols"));
}

void TestHistoryControls::cleanupTestCase() {
    FSandbox.reset();
}

void TestHistoryControls::reachableAndKept() {
    std::vector<TFileRecord> records;
    // Base ranges cycle through 100 to 108 (100 + r % 9), so the reach and median stay near 100
    // while each record's largest is its 5000.
    for (int r = 0; r < 120; ++r) {
        TFileRecord record = TTestFiles::uniform(100.0 + r % 9);
        record.Ranges[std::size_t(r)] = 5000.0; // a stray report in every record
        records.push_back(record);
    }
    const QString path = FFiles.write(QStringLiteral("minutes.bin"), records);
    {
        // This inner scope destroys the first fixture before the second one is made, so its
        // settings are written out first.
        TFormFixture f({path});
        // Tab 2 is the History page; the chart is shown only once that page is current.
        f.child<QTabWidget>("PageControl1")->setCurrentIndex(2);
        auto *chart = f.child<THistoryChart>("ChartHistory");
        auto *interval = f.child<QSpinBox>("SpinBoxHistoryInterval");
        auto *unit = f.child<QComboBox>("ComboBoxHistoryIntervalUnit");
        auto *largest = f.child<QToolButton>("ButtonHistoryLargest");
        QTRY_VERIFY(chart->isVisible());
        // Each named for a screen reader and reached by Tab; the interval by its label's key.
        for (QWidget *control : std::initializer_list<QWidget *>{interval, unit, largest}) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY(control->focusPolicy() & Qt::TabFocus);
        }
        // Alt+E is the mnemonic of the interval's label, and it must pass focus on to the spin
        // box.
        QTest::keyClick(f.Form.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(interval->hasFocus());

        // By default reach and median, the stray reports left out; largest on request.
        QVERIFY(interval->value() == 0 && !largest->isChecked());
        const int x = chart->chartLayout().area().center().x();
        QVERIFY(!chart->readoutAt(x).contains(QStringLiteral("largest")));
        // With the strays left out, the scale tops out near 108, well under 200.
        QVERIFY(chart->chartLayout().scale().Top < 200.0);
        // Triggering the chart's menu action must also check the Largest button, so the menu and
        // the button share one state.
        MenuAction(chart, QStringLiteral("ActionHistoryLargest"))->trigger();
        QVERIFY(largest->isChecked());
        QVERIFY(chart->readoutAt(x).contains(QStringLiteral("largest 5000.0, reach ")));
        QVERIFY(chart->chartLayout().scale().Top > 5000.0);
        QCOMPARE(largest->text(), QStringLiteral("Largest"));

        // The numbers exported from the menu, through the file dialog.
        const QString csv = FFiles.path(QStringLiteral("minutes.csv"));
        // This is queued before the trigger. The export dialog is modal and blocks inside
        // trigger(), so the timer fires in the dialog's own event loop, waits for it to be the
        // active modal widget, chooses the file and accepts it.
        QTimer::singleShot(0, [csv] {
            QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            dialog->selectFile(csv);
            // QFileDialog::accept is protected. Calling it through QDialog, where it is public,
            // still runs the file dialog's override.
            static_cast<QDialog *>(dialog)->accept();
        });
        MenuAction(chart, QStringLiteral("ActionHistoryCsv"))->trigger();
        QFile exported(csv);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = exported.readAll().split('\n');
        // 122 lines: the header, 120 records and the empty piece after the final newline.
        QCOMPARE(lines.size(), 122);
        // Record 1 is r = 0, whose ranges are all 100 except the stray, giving largest 5000, reach
        // 100 and median 100. No time column is written while the interval is 0.
        QCOMPARE(lines[1].trimmed(), QByteArray("1,5000,100,100"));

        // One record a minute: the readout, the page and the plot say the estimated time.
        unit->setCurrentIndex(1);
        interval->setValue(1);
        QCOMPARE(chart->scene().IntervalSeconds, qint64(60));
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_Home);
        const QString first = RecordTimeText(chart->scene().axisClock(), 0);
        QVERIFY(!first.isEmpty());
        QCOMPARE(f.Form->ShownPlot().Options.StatementLines.first(),
                 QStringLiteral("record 1 of 120, estimated ") + first);
        QCOMPARE(chart->accessibleDescription(),
                 QStringLiteral("record 1 of 120, estimated ") + first);
        QVERIFY(chart->readoutAt(chart->chartLayout().area().left())
                    .startsWith(QStringLiteral("record 1, estimated ") + first));
    }
    // Kept across a restart.
    TFormFixture again({path});
    QCOMPARE(again.child<QSpinBox>("SpinBoxHistoryInterval")->value(), 1);
    QCOMPARE(again.child<QComboBox>("ComboBoxHistoryIntervalUnit")->currentIndex(), 1);
    QVERIFY(again.child<QToolButton>("ButtonHistoryLargest")->isChecked());
    QCOMPARE(again.child<THistoryChart>("ChartHistory")->scene().IntervalSeconds, qint64(60));
}

QTEST_MAIN(TestHistoryControls)
#include "tst_historycontrols.moc"
