// A long reload as the user sees it: its progress dialog, Cancel and Escape, the window going on
// repainting meanwhile, and a resize during it answered by one reload after it.

#include "FormFixture.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using Records = std::vector<TFileRecord>;

namespace {

// Sparse, so they take no disk; reading them takes well over half a second.
constexpr qint64 EndlessRecords = (qint64(64) << 30) / RecordBytes;
constexpr qint64 LongRecords = (qint64(4) << 30) / RecordBytes;

QList<QProgressDialog *> ShownDialogs(QWidget *window) {
    QList<QProgressDialog *> shown;
    for (QProgressDialog *dialog : window->findChildren<QProgressDialog *>()) {
        if (dialog->isVisible())
            shown.append(dialog);
    }
    return shown;
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// Calls `onShown` with every progress dialog of `window` while it is shown, every 10 ms, for as
// long as it lives; notes how many dialogs were up at once at most.
class TDialogWatch {
public:
    TDialogWatch(QWidget *window, std::function<void(QProgressDialog *)> onShown) {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this, window, onShown] {
            const QList<QProgressDialog *> shown = ShownDialogs(window);
            MostAtOnce = std::max(MostAtOnce, int(shown.size()));
            for (QProgressDialog *dialog : shown)
                onShown(dialog);
        });
        FTimer.start();
    }
    int MostAtOnce = 0;

private:
    QTimer FTimer;
};

} // namespace

class TestReloadProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cancelKeepsTheEarlierState_data();
    void cancelKeepsTheEarlierState();
    void resizeDuringAReloadIsAnsweredOnceAfterIt();

private:
    QTemporaryDir FSettings;
    TTestFiles FFiles;
};

void TestReloadProgress::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_reloadprogress"));
}

void TestReloadProgress::cancelKeepsTheEarlierState_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void TestReloadProgress::cancelKeepsTheEarlierState() {
    QFETCH(bool, escape);
    const QString before = FFiles.write("before.bin", Records(3, TTestFiles::uniform(42, 1)));
    const QString small = FFiles.write("small.bin", {TTestFiles::uniform(300)});
    const QString endless =
        FFiles.writeSparse("endless.bin", EndlessRecords, TTestFiles::uniform(999));
    TFormFixture f({before});
    auto *memo = f.child<TRawDataView>("MemoRawData");
    auto *image = f.child<TPolarImage>("ImagePolarPlot");
    f.child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    memo->verticalScrollBar()->setValue(400);
    memo->setSelection(401, 402);
    const QImage picture = image->picture();
    const TRawListing *listing = memo->listing();
    const quint64 generation = listing->generation();
    const QString legend = f.text("LabelBlue");
    const QStringList lines = memo->visibleLines();

    // While the dialog is up the page repaints; then the dialog is cancelled.
    TPaintCounter paints(memo->viewport());
    int paintsWhenShown = -1;
    QString title;
    TDialogWatch watch(f.Form.get(), [&](QProgressDialog *dialog) {
        if (paintsWhenShown < 0) {
            paintsWhenShown = paints.Paints;
            title = dialog->windowTitle();
            memo->viewport()->update();
        } else if (paints.Paints > paintsWhenShown) {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->findChild<QPushButton *>()->click();
        }
    });
    const QString box = ErrorBoxOf([&] { QVERIFY(DropOn(image, {small, endless})); });

    QCOMPARE(box, QString());
    QVERIFY(paintsWhenShown >= 0);
    QVERIFY(paints.Paints > paintsWhenShown);
    QCOMPARE(title, QStringLiteral("tst_reloadprogress")); // as the error box has it
    QVERIFY(ShownDialogs(f.Form.get()).isEmpty());
    QCOMPARE(f.Form->FileListText(), before);
    QCOMPARE(f.Form->PolarRecords().size(), size_t(1));
    QCOMPARE(f.Form->PolarRecords()[0].MaxRange, 42.0);
    QCOMPARE(f.text("LabelBlue"), legend);
    QCOMPARE(f.child("LabelBlue")->toolTip(), before);
    QCOMPARE(f.text("LabelRed"), QStringLiteral(" (no file) "));
    QCOMPARE(image->picture(), picture);
    QCOMPARE(memo->listing(), listing);
    QCOMPARE(listing->generation(), generation);
    QCOMPARE(memo->firstVisibleLine(), 400);
    QCOMPARE(memo->visibleLines(), lines);
    QCOMPARE(memo->selectionStart(), 401);

    // The next reload, of whatever the list is now, reads the earlier files again.
    f.child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(1);
    QCOMPARE(f.Form->FileListText(), before);
    QCOMPARE(f.text("LabelBlue"), legend);
}

void TestReloadProgress::resizeDuringAReloadIsAnsweredOnceAfterIt() {
    const QString before = FFiles.write("first.bin", {TTestFiles::uniform(42)});
    const QString longFile = FFiles.writeSparse("long.bin", LongRecords, TTestFiles::uniform(77));
    TFormFixture f({before});
    f.Form->resize(700, 700);
    QCoreApplication::processEvents();
    auto *image = f.child<TPolarImage>("ImagePolarPlot");
    const int sideBefore = image->picture().width();

    // The window is resized under the dialog. The reload that answers the resize runs after the
    // long one has ended (its file now read from the page cache, it may be too quick for a
    // dialog of its own); never two at once.
    QList<QPointer<QProgressDialog>> seen;
    int sideWhileReading = 0;
    TDialogWatch watch(f.Form.get(), [&](QProgressDialog *dialog) {
        if (seen.isEmpty() || seen.back() != dialog) {
            seen.append(QPointer<QProgressDialog>(dialog));
            if (seen.size() == 1) {
                f.Form->resize(900, 900);
                sideWhileReading = image->picture().width();
            }
        }
    });
    const QString box = ErrorBoxOf([&] { QVERIFY(DropOn(image, {longFile})); });

    QCOMPARE(box, QString());
    QCOMPARE(watch.MostAtOnce, 1);
    QVERIFY(!seen.isEmpty());
    // No reload ran inside the long one: the picture was still the one from before it.
    QCOMPARE(sideWhileReading, sideBefore);
    // And the resize was answered after it: the plot is drawn for the new size.
    QCOMPARE(image->picture().width(), image->width());
    QVERIFY(image->width() > sideBefore);
    QCOMPARE(f.Form->FileListText(), QDir::toNativeSeparators(longFile));
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 0.0 to 77.0 nm"));
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->lineCount(), LongRecords * BearingCount);
}

QTEST_MAIN(TestReloadProgress)
#include "tst_reloadprogress.moc"
