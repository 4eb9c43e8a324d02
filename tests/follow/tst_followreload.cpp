// Following the listed files from the main window: a change on disk reloads the whole set with
// no input, keeps the user's view, never stacks error boxes, and can be turned off for good.

#include "DiskChanges.h"
#include "FollowReload.h"
#include "FormFixture.h"
#include "HistoryView.h"
#include "MouseReadout.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

using TChange = std::function<bool(const QString &path)>;
Q_DECLARE_METATYPE(TChange)

namespace {

// Generous: the machine may be busy with other builds.
constexpr int Timeout = 10000;
// Long enough for a reload that would come to have come.
constexpr int Quiet = 4 * TFileFollower::SettleMilliseconds;

QByteArray Records(int count, double range) {
    return EncodePolarRecords(std::vector<TFileRecord>(size_t(count), TTestFiles::uniform(range)));
}

TFollowReload *Follow(const TFormFixture &f) {
    auto *follow = f.Form->findChild<TFollowReload *>(QStringLiteral("FollowReload"));
    if (!follow)
        qFatal("the window follows no files");
    return follow;
}

QAction *FollowAction(const TFormFixture &f) {
    for (QAction *action : f.child("ImagePolarPlot")->actions()) {
        if (action->text() == QStringLiteral("Follow file changes"))
            return action;
    }
    qFatal("the plot's menu has no \"Follow file changes\"");
}

std::optional<int> StoredSetting() {
    const auto key = OpenSettingsKey(SettingsRoot, MakerSegment, ExecutableBaseName);
    if (!key->contains(QStringLiteral("FollowFileChanges")))
        return std::nullopt;
    return key->value(QStringLiteral("FollowFileChanges")).toInt();
}

// Counts the error boxes that come up while it lives, and how many were up at once; closes each
// box as soon as `closeWhen` says so (at once, without it).
class TBoxMonitor : public QObject {
public:
    explicit TBoxMonitor(std::function<bool()> closeWhen = {})
        : FCloseWhen(std::move(closeWhen)) {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, &TBoxMonitor::look);
        FTimer.start();
    }
    void closeAtOnce() { FCloseWhen = {}; }
    int seen() const { return int(FKnown.size()); }
    int mostAtOnce() const { return FMostAtOnce; }
    QStringList texts() const { return FTexts; }

private:
    void look() {
        QList<QMessageBox *> up;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && box->isVisible() && box->icon() == QMessageBox::Critical)
                up.append(box);
        }
        FMostAtOnce = std::max(FMostAtOnce, int(up.size()));
        for (QMessageBox *box : up) {
            if (!FKnown.contains(box)) {
                FKnown.append(box);
                FTexts.append(box->text());
            }
        }
        if (!up.isEmpty() && (!FCloseWhen || FCloseWhen())) {
            for (QMessageBox *box : up)
                box->accept();
        }
    }

    QTimer FTimer;
    std::function<bool()> FCloseWhen;
    QList<QPointer<QMessageBox>> FKnown; // a box gone is null, and matches no new one
    QStringList FTexts;
    int FMostAtOnce = 0;
};

} // namespace

class TestFollowReload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyWayOfReplacingReloads_data();
    void everyWayOfReplacingReloads();
    void aBurstIsOneReload();
    void keepsTheViewAndTheReadout();
    void endAndEnvelopeFollowTheFile();
    void aBrokenFileStacksNoBoxes();
    void theToggleAndItsSetting();
    void pastTheWatchLimitItSaysSoOnce();

private:
    QTemporaryDir FSettings;
    TTestFiles FFiles;
};

void TestFollowReload::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_followreload"));
}

void TestFollowReload::everyWayOfReplacingReloads_data() {
    QTest::addColumn<TChange>("change");
    QTest::addColumn<QString>("legend"); // of the changed file, once the change is shown
    QTest::newRow("append") << TChange([](const QString &path) {
        return DiskChanges::Append(path, Records(1, 300));
    }) << "Ranges from: 100.0 to 300.0 nm";
    QTest::newRow("append, the last record half written") << TChange([](const QString &path) {
        return DiskChanges::Append(path, Records(1, 300) + Records(1, 999).left(RecordBytes / 2));
    }) << "Ranges from: 100.0 to 300.0 nm";
    QTest::newRow("rewrite in place") << TChange([](const QString &path) {
        return DiskChanges::RewriteInPlace(path, Records(2, 300));
    }) << "Ranges from: 300.0 to 300.0 nm";
    QTest::newRow("rename over") << TChange([](const QString &path) {
        return DiskChanges::RenameOver(path, Records(1, 300));
    }) << "Ranges from: 300.0 to 300.0 nm";
    QTest::newRow("delete") << TChange(DiskChanges::Delete) << "Ranges from: 0.0 to 0.0 nm";
}

void TestFollowReload::everyWayOfReplacingReloads() {
    QFETCH(TChange, change);
    QFETCH(QString, legend);
#ifdef Q_OS_WIN
    // Wine keeps a deleted file's name until its last handle closes, and the window holds the
    // file it lists open: the reload reads it again.
    if (QTest::currentDataTag() == QStringLiteral("delete"))
        QSKIP("under Wine a deleted file that is listed keeps its name");
#endif
    const QString first = FFiles.writeBytes("way-first.bin", Records(1, 50));
    const QString second = FFiles.writeBytes("way-second.bin", Records(1, 100));
    TFormFixture f({first, second});
    QSignalSpy reloaded(Follow(f), &TFollowReload::Reloaded);
    const QImage before = f.child<TPolarImage>("ImagePolarPlot")->picture();

    QVERIFY(change(second));
    QTRY_COMPARE_WITH_TIMEOUT(f.text("LabelRed"), legend, Timeout);
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 50.0 to 50.0 nm"));
    QVERIFY(f.child<TPolarImage>("ImagePolarPlot")->picture() != before);
    QCOMPARE(reloaded.count(), 1);

    // Whatever became of it, the name is followed on: written anew, it shows again.
    QVERIFY(DiskChanges::RewriteInPlace(second, Records(1, 250)));
    QTRY_COMPARE_WITH_TIMEOUT(f.text("LabelRed"), QStringLiteral("Ranges from: 250.0 to 250.0 nm"),
                              Timeout);
    QCOMPARE(f.Form->PolarRecords()[1].Latest.Ranges[0], 250.0);
}

void TestFollowReload::aBurstIsOneReload() {
    const QString path = FFiles.writeBytes("burst.bin", Records(1, 10));
    TFormFixture f({path});
    QSignalSpy reloaded(Follow(f), &TFollowReload::Reloaded);
    QElapsedTimer burst;
    burst.start();
    for (int write = 1; write <= 50; ++write) {
        QVERIFY(DiskChanges::Append(path, Records(1, 10 + write)));
        QTest::qWait(10); // each write is seen on its own
    }
    // Longer than the settling time: a reload per write, or per settling time, would show.
    const qint64 length = burst.elapsed();
    QVERIFY(length > TFileFollower::SettleMilliseconds);
    // One reload after the last write; a burst that lasts longer than the longest wait (a busy
    // machine stretches this one) has one on the way per wait, and no more.
    const qsizetype most = 1 + length / TFileFollower::MaxWaitMilliseconds;
    QTRY_COMPARE_WITH_TIMEOUT(f.child<TRawDataView>("MemoRawData")->lineCount(), 51 * 360, Timeout);
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 10.0 to 60.0 nm"));
    QTest::qWait(Quiet);
    QVERIFY2(
        reloaded.count() >= 1 && reloaded.count() <= most,
        qPrintable(
            QStringLiteral("%1 reloads in a burst of %2 ms").arg(reloaded.count()).arg(length)));
}

void TestFollowReload::keepsTheViewAndTheReadout() {
    const QString path = FFiles.writeBytes("view.bin", Records(5, 100));
    TFormFixture f({path});
    QSignalSpy reloaded(Follow(f), &TFollowReload::Reloaded);
    auto *pages = f.child<QTabWidget>("PageControl1");
    auto *memo = f.child<TRawDataView>("MemoRawData");
    pages->setCurrentWidget(f.child("TabSheetRawData"));
    QTRY_VERIFY(memo->verticalScrollBar()->maximum() > 1000);
    memo->verticalScrollBar()->setValue(1000);
    const QStringList shown = memo->visibleLines();

    QVERIFY(DiskChanges::Append(path, Records(1, 100)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, Timeout);
    QCOMPARE(memo->lineCount(), 6 * 360);
    QCOMPARE(memo->verticalScrollBar()->value(), 1000);
    QCOMPARE(memo->visibleLines(), shown);

    // The mouse rests over the plot, 100 units north of the centre; the set's largest range then
    // doubles, and the readout tells the range of that pixel in the new scale.
    pages->setCurrentWidget(f.child("TabSheetPolarPlot"));
    auto *image = f.child<TPolarImage>("ImagePolarPlot");
    QTRY_VERIFY(image->isVisible());
    const TPlotGeometry g = f.Form->PlotGeometry();
    const QPoint at(int(g.CentreX), int(g.CentreY - 100 * g.ScaleY));
    QMouseEvent move(QEvent::MouseMove, at, image->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    const QString before = f.text("LabelMouse");
    QVERIFY(before.startsWith(QStringLiteral("Range: ")));

    QVERIFY(DiskChanges::Append(path, Records(1, 200)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 2, Timeout);
    QVERIFY(f.Form->PlotGeometry().ScaleY < g.ScaleY);
    QCOMPARE(f.text("LabelMouse"),
             MouseReadoutText(at.x(), at.y(), f.Form->PlotGeometry(), QStringLiteral("nm")));
    QVERIFY(f.text("LabelMouse") != before);
}

void TestFollowReload::endAndEnvelopeFollowTheFile() {
    std::vector<TFileRecord> written;
    for (int r = 0; r < 18; ++r)
        written.push_back(TTestFiles::uniform(100.0 + r));
    const QString path = FFiles.write(QStringLiteral("growing.bin"), written);
    TFormFixture f({path});
    QSignalSpy reloaded(Follow(f), &TFollowReload::Reloaded);
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    const auto statement = [&] { return f.Form->ShownPlot().Options.StatementLines.value(0); };
    const auto shown = [&] { return f.Form->ShownPlot().Records[0].Latest.Ranges[0]; };
    plot->setFocus();

    // End is the latest record, whatever it is.
    QTest::keyClick(plot, Qt::Key_Home);
    QTest::keyClick(plot, Qt::Key_End);
    QCOMPARE(statement(), QStringLiteral("record 18 of 18"));
    QVERIFY(DiskChanges::Append(path, Records(2, 300)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 1, Timeout);
    QCOMPARE(statement(), QStringLiteral("record 20 of 20"));
    QCOMPARE(shown(), 300.0);
    QCOMPARE(f.Form->History()->choice().First, qint64(19));

    // E is the whole file.
    QTest::keyClick(plot, Qt::Key_E);
    QCOMPARE(statement(), QStringLiteral("records 1–20: envelope"));
    QVERIFY(DiskChanges::Append(path, Records(1, 400)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 2, Timeout);
    QCOMPARE(statement(), QStringLiteral("records 1–21: envelope"));
    QCOMPARE(shown(), 400.0);

    // A record chosen by number stays put, and so does a span.
    QTest::keyClick(plot, Qt::Key_End);
    QTest::keyClick(plot, Qt::Key_Left);
    QCOMPARE(statement(), QStringLiteral("record 20 of 21"));
    QVERIFY(DiskChanges::Append(path, Records(1, 500)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 3, Timeout);
    QCOMPARE(statement(), QStringLiteral("record 20 of 22"));
    QCOMPARE(shown(), 300.0);
    f.Form->History()->setChoice({TViewKind::Envelope, 0, 19});
    QVERIFY(DiskChanges::Append(path, Records(1, 600)));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 4, Timeout);
    QCOMPARE(statement(), QStringLiteral("records 1–20: envelope"));
    QCOMPARE(shown(), 300.0);
}

void TestFollowReload::aBrokenFileStacksNoBoxes() {
    const QString path = FFiles.writeBytes("broken.bin", Records(1, 50));
    TFormFixture f({path});
    TFollowReload *follow = Follow(f);
    QSignalSpy reloaded(follow, &TFollowReload::Reloaded);
    QSignalSpy heldBack(follow, &TFollowReload::HeldBack);
    // While the first box is up, the writer goes on writing broken files; the box stays until a
    // change has had to wait for it.
    int writes = 0;
    TBoxMonitor boxes([&] {
        if (writes < 3)
            DiskChanges::RewriteInPlace(path, QByteArray(100 * ++writes, 'x'));
        return heldBack.count() > 0;
    });

    QVERIFY(DiskChanges::RewriteInPlace(path, {}));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen(), 1, Timeout);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Read beyond end of file.")});
    // After the box, the change that waited is read: the same message for the same file is not
    // shown again.
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 2, Timeout);
    QCOMPARE(writes, 3);
    QVERIFY(DiskChanges::RewriteInPlace(path, QByteArray(7, 'y')));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), 3, Timeout);
    QTest::qWait(Quiet);
    QCOMPARE(boxes.seen(), 1);

    // A reload the user asks for shows its error, once.
    boxes.closeAtOnce();
    f.child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(1);
    QCOMPARE(boxes.seen(), 2);
    // ... and the user has seen it: the next change brings no box.
    const int before = int(reloaded.count());
    QVERIFY(DiskChanges::RewriteInPlace(path, QByteArray(9, 'z')));
    QTRY_COMPARE_WITH_TIMEOUT(reloaded.count(), before + 1, Timeout);
    QCOMPARE(boxes.seen(), 2);

    // Good once, then broken again: that is news.
    QVERIFY(DiskChanges::RewriteInPlace(path, Records(1, 60)));
    QTRY_COMPARE_WITH_TIMEOUT(f.text("LabelBlue"), QStringLiteral("Ranges from: 60.0 to 60.0 nm"),
                              Timeout);
    QVERIFY(DiskChanges::RewriteInPlace(path, {}));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen(), 3, Timeout);
    QCOMPARE(boxes.mostAtOnce(), 1);
}

void TestFollowReload::theToggleAndItsSetting() {
    const QString path = FFiles.writeBytes("toggle.bin", Records(1, 40));
    {
        TFormFixture f({path});
        QAction *action = FollowAction(f);
        QCOMPARE(f.child("ImagePolarPlot")->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked()); // on by default
        action->trigger();
        QVERIFY(!action->isChecked());
        QVERIFY(Follow(f)->follower().watchedPaths().isEmpty());
        QVERIFY(DiskChanges::Append(path, Records(1, 80)));
        QTest::qWait(Quiet);
        QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 40.0 to 40.0 nm"));
        // Turned on again, it catches up with what changed meanwhile.
        action->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(f.text("LabelBlue"),
                                  QStringLiteral("Ranges from: 40.0 to 80.0 nm"), Timeout);
        action->trigger();
    }
    QCOMPARE(StoredSetting(), 0);
    {
        TFormFixture f({path});
        QVERIFY(!FollowAction(f)->isChecked());
        QVERIFY(Follow(f)->follower().watchedPaths().isEmpty());
        FollowAction(f)->trigger();
        QVERIFY(!Follow(f)->follower().watchedPaths().isEmpty());
    }
    QCOMPARE(StoredSetting(), 1);
    // The placement values are kept beside it, as before, the scale's three choices and the
    // site's four (SiteSet, SiteLatitude, SiteLongitude, Map) and the History page's two.
    const auto key = OpenSettingsKey(SettingsRoot, MakerSegment, ExecutableBaseName);
    QCOMPARE(key->allKeys().size(), 17);
    QVERIFY(key->contains(QStringLiteral("FormClientHeight")));
}

void TestFollowReload::pastTheWatchLimitItSaysSoOnce() {
    TTestFiles other;
    const QString a = FFiles.writeBytes("limit-a.bin", Records(1, 20));
    const QString b = other.writeBytes("limit-b.bin", Records(1, 30));
    TFormFixture f;
    Follow(f)->follower().setWatchLimit(2);
    const auto notices = [&] {
        int shown = 0;
        for (auto *box : f.Form->findChildren<QMessageBox *>())
            shown += box->isVisible() ? 1 : 0;
        return shown;
    };

    f.Form->DropFileTargetDrop({a, b});
    QCOMPARE(notices(), 1);
    auto *notice = f.Form->findChild<QMessageBox *>(QStringLiteral("MessageCannotFollowAll"));
    QVERIFY(notice);
    QVERIFY(!notice->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(notice->text().startsWith(QStringLiteral("Not every listed file can be followed")));
    // The limit met is the program's own, and the message says so rather than blame the system.
    QVERIFY2(
        notice->text().contains(QStringLiteral("this program follows at most 2 files and folders")),
        qPrintable(notice->text()));
    QVERIFY(!notice->text().contains(QStringLiteral("system")));
    // The program goes on: the set is shown, and what is watched is followed.
    QCOMPARE(f.text("LabelRed"), QStringLiteral("Ranges from: 30.0 to 30.0 nm"));
    QVERIFY(DiskChanges::Append(a, Records(1, 25)));
    QTRY_COMPARE_WITH_TIMEOUT(f.text("LabelBlue"), QStringLiteral("Ranges from: 20.0 to 25.0 nm"),
                              Timeout);
    notice->close();
    QTRY_COMPARE(notices(), 0);
    // Said once: other sets past the limit go by without a word.
    f.Form->DropFileTargetDrop({b, a});
    QCOMPARE(notices(), 0);
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 30.0 to 30.0 nm"));
}

QTEST_MAIN(TestFollowReload)
#include "tst_followreload.moc"
