#include "DiskChanges.h"
#include "FileFollower.h"
#include "TestFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestFileFollower)
#include "tst_filefollower.moc"
