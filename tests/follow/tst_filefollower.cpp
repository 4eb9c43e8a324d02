#include "DiskChanges.h"
#include "FileFollower.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using TChange = std::function<bool(const QString &path)>;
Q_DECLARE_METATYPE(TChange)

namespace {

// Generous: the machine may be busy with other builds.
constexpr int Timeout = 10000;
// Long enough for a change that would be reported to be reported.
constexpr int Quiet = 4 * TFileFollower::SettleMilliseconds;

QByteArray Records(int count, double range = 100.0) {
    return EncodePolarRecords(std::vector<TFileRecord>(size_t(count), TTestFiles::uniform(range)));
}

} // namespace

class TestFileFollower : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyWayOfReplacingIsSeen_data();
    void everyWayOfReplacingIsSeen();
    void otherFilesInTheFolderAreNotReported();
    void aMissingFileIsPickedUpWhenItComes();
    void aNewSetReplacesTheWatches();
    void fiveHundredFiles();
    void pastTheLimitItSaysSo();
    void offWatchesNothing();
    void aFolderThatComesBackIsWatchedAgain_data();
    void aFolderThatComesBackIsWatchedAgain();
    void aFileThatKeepsChangingIsReported();
    void aFolderBesideItsFilesIsNoLimit();
};

void TestFileFollower::everyWayOfReplacingIsSeen_data() {
    QTest::addColumn<TChange>("change");
    QTest::addColumn<TChange>("next"); // a second change, after the reload
    const TChange append = [](const QString &path) {
        return DiskChanges::Append(path, Records(1, 200));
    };
    QTest::newRow("append") << append << append;
    QTest::newRow("rewrite in place") << TChange([](const QString &path) {
        return DiskChanges::RewriteInPlace(path, Records(2));
    }) << append;
    QTest::newRow("rename over") << TChange([](const QString &path) {
        return DiskChanges::RenameOver(path, Records(3));
    }) << append;
    QTest::newRow("delete") << TChange(DiskChanges::Delete) << TChange([](const QString &path) {
        return DiskChanges::Create(path, Records(1));
    });
    QTest::newRow("delete and create again") << TChange([](const QString &path) {
        return DiskChanges::Delete(path) && DiskChanges::Create(path, Records(4));
    }) << append;
}

void TestFileFollower::everyWayOfReplacingIsSeen() {
    QFETCH(TChange, change);
    QFETCH(TChange, next);
    TTestFiles files;
    const QString other = files.writeBytes("other.bin", Records(1));
    const QString followed = files.writeBytes("followed.bin", Records(1));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({other, followed});
    QVERIFY(follower.followsAll());

    QVERIFY(change(followed));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
    // The reload reads the set again and tells the follower; the replaced file is followed on.
    follower.setFiles({other, followed});
    QVERIFY(next(followed));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, Timeout);
    follower.setFiles({other, followed});
    QVERIFY(follower.watchedPaths().contains(followed));
    QTest::qWait(Quiet);
    QCOMPARE(changed.count(), 2);
}

void TestFileFollower::otherFilesInTheFolderAreNotReported() {
    TTestFiles files;
    const QString path = files.writeBytes("mine.bin", Records(1));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({path});
    const QString stranger = files.writeBytes("stranger.bin", Records(1));
    QVERIFY(DiskChanges::RenameOver(stranger, Records(2)));
    QVERIFY(DiskChanges::Delete(stranger));
    QTest::qWait(Quiet);
    QCOMPARE(changed.count(), 0);
    // The follower is alive all the same.
    QVERIFY(DiskChanges::Append(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
}

void TestFileFollower::aMissingFileIsPickedUpWhenItComes() {
    TTestFiles files;
    const QString path = files.path("later.bin");
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({path, QString()});
    QCOMPARE(follower.watchedPaths(), QStringList{QDir::cleanPath(files.dir())});
    QVERIFY(DiskChanges::Create(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
    follower.setFiles({path, QString()});
    QVERIFY(follower.watchedPaths().contains(path));
    QVERIFY(DiskChanges::Append(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, Timeout);
}

void TestFileFollower::aNewSetReplacesTheWatches() {
    TTestFiles first;
    TTestFiles second;
    const QString old = first.writeBytes("old.bin", Records(1));
    const QString current = second.writeBytes("new.bin", Records(1));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({old, old});
    QCOMPARE(follower.watchedPaths().size(), 2);
    follower.setFiles({current});
    QCOMPARE(follower.watchedPaths(), (QStringList{QDir::cleanPath(second.dir()), current}));
    QVERIFY(DiskChanges::Append(old, Records(1)));
    QVERIFY(DiskChanges::Delete(old));
    QTest::qWait(Quiet);
    QCOMPARE(changed.count(), 0);
    QVERIFY(DiskChanges::Append(current, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
}

void TestFileFollower::fiveHundredFiles() {
    TTestFiles files;
    QStringList names;
    for (int i = 0; i < 500; ++i)
        names.append(files.writeBytes(QStringLiteral("f%1.bin").arg(i), Records(1)));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    QSignalSpy cannot(&follower, &TFileFollower::CannotFollowAll);
    follower.setFiles(names);
    QVERIFY(follower.followsAll());
    QCOMPARE(cannot.count(), 0);
    QCOMPARE(follower.watchedPaths().size(), 501);
    QVERIFY(DiskChanges::RewriteInPlace(names.back(), Records(2)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
    // The same set again takes no more watches.
    follower.setFiles(names);
    QCOMPARE(follower.watchedPaths().size(), 501);
}

void TestFileFollower::pastTheLimitItSaysSo() {
    TTestFiles a;
    TTestFiles b;
    const QString first = a.writeBytes("first.bin", Records(1));
    const QString second = b.writeBytes("second.bin", Records(1));
    TFileFollower follower;
    follower.setWatchLimit(3);
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    QSignalSpy cannot(&follower, &TFileFollower::CannotFollowAll);
    follower.setFiles({first, second});
    QVERIFY(!follower.followsAll());
    QCOMPARE(cannot.count(), 1);
    QCOMPARE(follower.shortfall(), TFollowShortfall::WatchLimit); // the program's, not the system's
    QCOMPARE(follower.watchedPaths().size(), 3);
    // What is watched is still followed.
    QVERIFY(DiskChanges::Append(first, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
    follower.setWatchLimit(TFileFollower::DefaultWatchLimit);
    QVERIFY(follower.followsAll());
    QCOMPARE(follower.watchedPaths().size(), 4);
}

void TestFileFollower::offWatchesNothing() {
    TTestFiles files;
    const QString path = files.writeBytes("off.bin", Records(1));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({path});
    follower.setEnabled(false);
    QVERIFY(follower.watchedPaths().isEmpty());
    follower.setFiles({path});
    QVERIFY(follower.watchedPaths().isEmpty());
    QVERIFY(DiskChanges::Append(path, Records(1)));
    follower.schedule();
    QTest::qWait(Quiet);
    QCOMPARE(changed.count(), 0);
    follower.setEnabled(true);
    QCOMPARE(follower.watchedPaths().size(), 2);
    QVERIFY(DiskChanges::Append(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
}

void TestFileFollower::aFolderThatComesBackIsWatchedAgain_data() {
    // How deep the followed file's folder lies below the folder that is deleted and made again.
    QTest::addColumn<QString>("below");
    QTest::addColumn<int>("pause");   // how long it stays away once the reload has found it gone
    QTest::addColumn<bool>("beside"); // whether a file in the folder above is followed too
    QTest::newRow("the file's folder") << "d" << 0 << false;
    QTest::newRow("two folders up") << "d/e/f" << 0 << false;
    // rm -rf d; sleep 3; mkdir d; cp g d/f.bin
    QTest::newRow("the file's folder, back after a pause") << "d" << 3000 << false;
    QTest::newRow("two folders up, back after a pause") << "d/e/f" << 3000 << false;
    // The folder above is watched for its own file already.
    QTest::newRow("below a folder of the set") << "d" << 0 << true;
    QTest::newRow("two folders below a folder of the set, after a pause")
        << "d/e/f" << 3000 << true;
}

void TestFileFollower::aFolderThatComesBackIsWatchedAgain() {
    QFETCH(QString, below);
    QFETCH(int, pause);
    QFETCH(bool, beside);
#ifdef Q_OS_WIN
    // There a deleted folder stays until the watch on it lets go, so the one above it is not
    // empty and cannot be deleted while the file below is followed.
    if (below != QStringLiteral("d"))
        QSKIP("Windows deletes no folder whose watched subfolder is still held");
#endif
    TTestFiles files;
    const QString top = files.path("d");
    const QString folder = files.path(below);
    const QString path = folder + QStringLiteral("/f.bin");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(DiskChanges::Create(path, Records(1)));
    QStringList set{path};
    if (beside)
        set.append(files.writeBytes("beside.bin", Records(1)));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles(set);

    // rm -rf d: the reload that follows finds the file gone.
    QVERIFY(QDir(top).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, Timeout);
    follower.setFiles(set);
    QTest::qWait(pause);
    QCOMPARE(changed.count(), 1);
    // mkdir d; cp g d/f.bin
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(DiskChanges::Create(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, Timeout);
    follower.setFiles(set);
    QVERIFY(follower.followsAll());
    // ... and the writer goes on appending, and renaming a new file over it.
    QVERIFY(DiskChanges::Append(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, Timeout);
    follower.setFiles(set);
    QVERIFY(DiskChanges::RenameOver(path, Records(3)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 4, Timeout);
    follower.setFiles(set);
    QVERIFY(DiskChanges::Append(path, Records(1)));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 5, Timeout);
}

void TestFileFollower::aFileThatKeepsChangingIsReported() {
    // A record every 200 ms, for longer than the settling time ever passes between two.
    TTestFiles files;
    const QString path = files.writeBytes("busy.bin", Records(1));
    TFileFollower follower;
    QSignalSpy changed(&follower, &TFileFollower::Changed);
    follower.setFiles({path});
    QElapsedTimer clock;
    clock.start();
    QTimer writer;
    int writes = 0;
    connect(&writer, &QTimer::timeout, this, [&] {
        QVERIFY(DiskChanges::Append(path, Records(1)));
        if (++writes == 20)
            writer.stop();
    });
    writer.start(200);
    QTRY_VERIFY_WITH_TIMEOUT(!writer.isActive(), 60000);
    const qint64 writing = clock.elapsed();
    const qsizetype whileWriting = changed.count();
    // At least about once a second while it changes (a loaded machine writes less often, never
    // more), and never more than once per gap.
    QVERIFY2(whileWriting >= 2, qPrintable(QString::number(whileWriting)));
    QVERIFY2(whileWriting <= writing / TFileFollower::MinGapMilliseconds + 1,
             qPrintable(QStringLiteral("%1 in %2 ms").arg(whileWriting).arg(writing)));
    // One more once the writes have stopped, and then no more.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), whileWriting + 1, Timeout);
    QTest::qWait(Quiet);
    QCOMPARE(changed.count(), whileWriting + 1);
}

void TestFileFollower::aFolderBesideItsFilesIsNoLimit() {
    // A listed folder is also the folder of listed files: one watch, and nothing is short.
    TTestFiles files;
    const QString first = files.writeBytes("a.bin", Records(1));
    const QString second = files.writeBytes("b.bin", Records(1));
    const QString folder = QDir::cleanPath(files.dir());
    TFileFollower follower;
    QSignalSpy cannot(&follower, &TFileFollower::CannotFollowAll);
    follower.setFiles({folder, first, folder, second});
    QVERIFY(follower.followsAll());
    QCOMPARE(cannot.count(), 0);
    QCOMPARE(follower.shortfall(), TFollowShortfall::None);
    QStringList watched = follower.watchedPaths();
    watched.sort();
    QStringList expected{QDir::cleanPath(QFileInfo(folder).path()), folder, first, second};
    expected.sort();
    QCOMPARE(watched, expected);
}

QTEST_GUILESS_MAIN(TestFileFollower)
#include "tst_filefollower.moc"
