#include "FormFixture.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The first showing and the first resize of the plot page both reload the files at start-up. A
// file that fails tells the user once; a later reload tells again.
class TestStartupBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oneBoxAtStartUp_data();
    void oneBoxAtStartUp();
    void changedFileShowsItsOwnBox();

private:
    QTemporaryDir FSettings;
    TTestFiles FFiles;
};

namespace {
// The window system resizes the window (as a window manager does once it has placed it).
void ResizeForm() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<TFormVireon *>(widget))
            form->resize(form->size() + QSize(3, 2));
    }
}

// Accepts every error box shown while it lives, and keeps their texts.
struct TBoxWatch {
    TBoxWatch() {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == Last)
                return;
            Last = box;
            Texts.append(box->text());
            if (OnShown)
                OnShown();
            box->accept();
        });
        Timer.start();
    }
    // Lets everything queued and the resizes of the window system happen.
    void settle() {
        for (int i = 0; i < 20; ++i)
            QTest::qWait(10);
    }
    QTimer Timer;
    QPointer<QMessageBox> Last;
    QStringList Texts;
    std::function<void()> OnShown;
};
} // namespace

void TestStartupBox::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_startupbox"));
}

void TestStartupBox::oneBoxAtStartUp_data() {
    // Where the window system's first resize comes: while the first box is up (the reload it
    // asks for then runs once the box is closed), or after.
    QTest::addColumn<bool>("whileBoxIsUp");
    QTest::newRow("resized while the box is up") << true;
    QTest::newRow("resized after the box") << false;
}

void TestStartupBox::oneBoxAtStartUp() {
    QFETCH(bool, whileBoxIsUp);
    const QString good = FFiles.write("polardata.bin", {TTestFiles::uniform(40)});
    const QString empty = FFiles.writeBytes("empty.bin", {});
    TBoxWatch watch;
    watch.OnShown = [&] {
        if (watch.Texts.size() != 1)
            return;
        // The good file grows a record: the second reload reads it before it fails again.
        FFiles.write("polardata.bin", {TTestFiles::uniform(40), TTestFiles::uniform(80)});
        if (whileBoxIsUp)
            ResizeForm();
    };
    TFormFixture f({good, empty});
    if (!whileBoxIsUp)
        ResizeForm();
    watch.settle();
    QCOMPARE(watch.Texts, QStringList{QStringLiteral("Read beyond end of file.")});
    // Both reloads happened, the second at the page's final size.
    QCOMPARE(f.Form->PolarRecords().front().MaxRange, 80.0);
    QWidget *page = f.child("TabSheetPolarPlot");
    QCOMPARE(f.child("ImagePolarPlot")->width(), std::min(page->width(), page->height()));
    // A reload asked for later shows its own box, as every reload does.
    f.child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(1);
    watch.settle();
    QCOMPARE(watch.Texts.size(), 2);
    ResizeForm();
    watch.settle();
    QCOMPARE(watch.Texts.size(), 3);
}

void TestStartupBox::changedFileShowsItsOwnBox() {
    // The file changes between the two reloads of the start: the second tells of it too.
    const QString good = FFiles.write("changing-good.bin", {TTestFiles::uniform(40)});
    const QString bad = FFiles.writeBytes("changing.bin", QByteArray(10, '\0'));
    TBoxWatch watch;
    watch.OnShown = [&] {
        if (watch.Texts.size() == 1) {
            FFiles.writeBytes("changing.bin", QByteArray(100, '\0'));
            ResizeForm();
        }
    };
    TFormFixture f({good, bad});
    watch.settle();
    QCOMPARE(watch.Texts.size(), 2);
}

QTEST_MAIN(TestStartupBox)
#include "tst_startupbox.moc"
