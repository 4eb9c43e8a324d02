#include "BuildKind.h"
#include "FormFixture.h"
#include "Legend.h"
#include "TestFiles.h"

#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A listed file that breaks while the window is open, and the window edge dragged on: every
// resize reloads, every reload fails. There is never more than one error box, nothing runs inside
// it, and once the file is good again the window shows the set at its current size.
class TestErrorBoxStorm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void resizesDuringTheBox_data();
    void resizesDuringTheBox();

private:
    QTemporaryDir FSettings;
};

namespace {
constexpr double Range = 250;

QList<QMessageBox *> OpenBoxes() {
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Resident memory of this process in KiB.
qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}
} // namespace

void TestErrorBoxStorm::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
}

void TestErrorBoxStorm::resizesDuringTheBox_data() {
    QTest::addColumn<int>("resizes");
    QTest::addColumn<int>("ticksPerBox"); // how long each box stays before it is dismissed
    QTest::newRow("a drag, boxes dismissed quickly") << 300 << 5;
    QTest::newRow("a long drag, boxes left open") << 900 << 120;
}

void TestErrorBoxStorm::resizesDuringTheBox() {
    QFETCH(int, resizes);
    QFETCH(int, ticksPerBox);
    TTestFiles files;
    const QString name = files.write(QStringLiteral("polardata.bin"), {TTestFiles::uniform(Range)});
    TFormFixture fixture({name});
    QWidget *form = fixture.Form.get();
    QCOMPARE(fixture.text("LabelBlue"), LegendCaption(Range, Range, QStringLiteral("nm")));
    const QSize start = form->size();

    QVERIFY(QFile::resize(name, 0)); // truncated while listed

    int resized = 0;
    int ticksWithBox = 0;
    int quietTicks = 0;
    int mostBoxes = 0;
    int dismissed = 0;
    qint64 residentEarly = 0;
    QStringList texts;
    QTimer tick;
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, this, [&] {
        const QList<QMessageBox *> boxes = OpenBoxes();
        mostBoxes = std::max(mostBoxes, int(boxes.size()));
        if (resized < resizes) {
            ++resized;
            // Posted, as the window system delivers them: the box then opens from the event
            // loop, not inside this timer (which would not fire again until it returned).
            const QSize size = start + QSize(resized % 97, resized % 89);
            QMetaObject::invokeMethod(
                form, [form, size] { form->resize(size); }, Qt::QueuedConnection);
            if (resized == resizes / 4)
                residentEarly = ResidentKiB();
            if (resized == resizes) // the file is whole again before the last box goes
                files.write(QStringLiteral("polardata.bin"), {TTestFiles::uniform(Range)});
        }
        if (boxes.isEmpty()) {
            ++quietTicks;
            return;
        }
        quietTicks = 0;
        if (++ticksWithBox % ticksPerBox == 0) {
            texts.append(boxes.front()->text());
            boxes.front()->accept();
            ++dismissed;
        }
    });
    tick.start();
    QTRY_VERIFY_WITH_TIMEOUT(resized == resizes && quietTicks > 50, 120000);
    tick.stop();
    QCoreApplication::processEvents();

    QCOMPARE(mostBoxes, 1);
    QVERIFY2(dismissed >= 1, "no error box was shown");
    texts.removeDuplicates();
    QCOMPARE(texts, QStringList{QStringLiteral("Read beyond end of file.")});
    // Each box was dismissed before the next reload: no more boxes than there were dismissals.
    QVERIFY2(dismissed <= resizes / ticksPerBox + 2, qPrintable(QString::number(dismissed)));
    const qint64 grown = ResidentKiB() - residentEarly;
    if (!AddressSanitizerBuild())
        QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(grown)));

    // The last reload saw the state as it ended up: the file read again, the image the largest
    // square of the page at the final size.
    QCOMPARE(fixture.text("LabelBlue"), LegendCaption(Range, Range, QStringLiteral("nm")));
    const QSize page = fixture.child("TabSheetPolarPlot")->size();
    const int side = std::min(page.width(), page.height());
    QCOMPARE(fixture.child("ImagePolarPlot")->size(), QSize(side, side));
    QVERIFY(OpenBoxes().isEmpty());
}

QTEST_MAIN(TestErrorBoxStorm)
#include "tst_errorboxstorm.moc"
