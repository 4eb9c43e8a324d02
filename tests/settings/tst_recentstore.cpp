// The recent-files store under hostile conditions: whatever stands at its name that is not a
// regular file stays as it is and never blocks, a full disk or a file-size limit leaves the old
// list whole, what is written can always be read back, and instances saving at once all keep
// their sets.

#include "EndsWithoutBlocking.h"
#include "RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened reads as an empty array.
QByteArray Contents(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must already exist. A failing QVERIFY here returns only from this helper, so the
// failure is recorded but the caller goes on.
void Plant(const QString &fileName, const QByteArray &contents) {
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The kind of what stands at `path` itself (links not followed), as `ls -l` shows it.
char KindAt(const QString &path) {
    // lstat rather than stat, so a link reports as 'l' and not as what it points to, even when it
    // loops or dangles.
    struct stat info {};
    // '-' means nothing stands there at all, for example the dangling link's target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return '-';
    if (S_ISLNK(info.st_mode))
        return 'l';
    if (S_ISFIFO(info.st_mode))
        return 'p';
    if (S_ISCHR(info.st_mode))
        return 'c';
    if (S_ISDIR(info.st_mode))
        return 'd';
    // '?' covers any other kind, such as a socket or a block device.
    return S_ISREG(info.st_mode) ? 'f' : '?';
}

TRecentFiles OneSet(const QString &name) {
    TRecentFiles recent;
    recent.Add({name});
    return recent;
}

} // namespace

class TestRecentStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatIsNotARegularFileIsLeftAlone_data();
    void whatIsNotARegularFileIsLeftAlone();
    void fullDiskKeepsTheOldList_data();
    void fullDiskKeepsTheOldList();
    void fileSizeLimitKeepsTheOldList();
    void whatIsWrittenIsReadBack_data();
    void whatIsWrittenIsReadBack();
    void aNameNoFileCanHaveIsSkipped();
    void tenInstancesAtOnceKeepTenSets();
};

// Each row names what is put at the store's name, and the test picks its setup by substrings of
// that name.
void TestRecentStore::whatIsNotARegularFileIsLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a device node") << "device";
    QTest::newRow("a link to a device node") << "link to device";
    QTest::newRow("a link to /dev/null") << "link to null";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to a FIFO") << "link to fifo";
    QTest::newRow("a link loop") << "loop";
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("a folder") << "folder";
}

void TestRecentStore::whatIsNotARegularFileIsLeftAlone() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    const QByteArray storeName = QFile::encodeName(store);
    const QString target = dir.filePath(QStringLiteral("target"));
    const QByteArray targetName = QFile::encodeName(target);
    QString fifo;
    // Both "device" and "link to device" land here: the first puts the node at the store's name
    // itself, the second at target, with the store linking to it.
    if (kind.contains(QStringLiteral("device"))) {
        // A device of its own, the same as /dev/null (1, 3), in the test's folder.
        const QByteArray node = kind == QStringLiteral("device") ? storeName : targetName;
        // Only this row is skipped when mknod is refused.
        if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root (CAP_MKNOD); the device case is skipped");
        if (node == targetName)
            QVERIFY(QFile::link(target, store));
    } else if (kind == QStringLiteral("link to null")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), store));
    } else if (kind.contains(QStringLiteral("fifo"))) {
        // For "link to fifo" the FIFO is target and the store is a link to it. For every non-FIFO
        // row, fifo stays empty, and that also skips the FIFO check further down.
        fifo = kind == QStringLiteral("fifo") ? store : target;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        if (fifo == target)
            QVERIFY(QFile::link(target, store));
    } else if (kind == QStringLiteral("loop")) {
        // The two links point at each other, so resolving either one never reaches a file.
        QVERIFY(QFile::link(store, target));
        QVERIFY(QFile::link(target, store));
    } else if (kind == QStringLiteral("dangling")) {
        QVERIFY(QFile::link(target, store));
    } else {
        // mkpath makes the store's own name a folder.
        QVERIFY(QDir().mkpath(store));
    }
    // Both values are taken before the calls so the test can show that the entry was not replaced,
    // for example a link swapped for a regular file.
    const char before = KindAt(store);
    const QString linkTarget = QFileInfo(store).symLinkTarget();

    TRecentFiles loaded;
    TRecentFiles updated;
    bool saved = true;
    // Load, update and save all run under the guard, so an open that waits on the FIFO in any of
    // them is caught.
    QVERIFY2(EndsWithoutBlocking(
                 [&] {
                     loaded = LoadRecentFiles(store);
                     updated = UpdateRecentFiles(store, loaded, [](TRecentFiles &recent) {
                         recent.Add({QStringLiteral("/data/a.bin")});
                     });
                     saved = SaveRecentFiles(store, updated);
                 },
                 fifo),
             "an open of the FIFO blocked");
    // Nothing readable stands at the name, so no sets are loaded.
    QVERIFY(loaded.Sets.isEmpty());
    // The list is kept for the session, not on disk.
    QCOMPARE(updated.Sets, QList<QStringList>{{QStringLiteral("/data/a.bin")}});
    // The save must fail rather than replace the entry, so the set lives only in updated.
    QVERIFY(!saved);
    // Same kind and same link target afterwards: the thing at the name is still the one the test
    // made.
    QCOMPARE(KindAt(store), before);
    QCOMPARE(QFileInfo(store).symLinkTarget(), linkTarget);
    if (!fifo.isEmpty())
        QCOMPARE(KindAt(fifo), 'p');
    if (kind == QStringLiteral("dangling"))
        QCOMPARE(KindAt(target), '-');
    // The real /dev/null must still be a character device, which matters most for the "link to
    // null" row.
    QCOMPARE(KindAt(QStringLiteral("/dev/null")), 'c');
    // Nothing beside it: no lock file left, no temporary file.
    QStringList beside =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // These are the only two names the test made itself, and anything else left behind is printed
    // in the failure message.
    beside.removeAll(QStringLiteral("vireon.recent.json"));
    beside.removeAll(QStringLiteral("target"));
    QVERIFY2(beside.isEmpty(), qPrintable(beside.join(u' ')));
}

void TestRecentStore::fullDiskKeepsTheOldList_data() {
    QTest::addColumn<int>("freeBlocks"); // left free on the disk before the save
    QTest::addColumn<bool>("fits");
    QTest::newRow("full") << 0 << false;
    QTest::newRow("one block, taken by the lock file") << 1 << false;
    QTest::newRow("enough") << 8 << true;
}

void TestRecentStore::fullDiskKeepsTheOldList() {
    QFETCH(int, freeBlocks);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    // A 128 KiB tmpfs is mounted over the temporary folder, so filling it never touches the real
    // disk.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k,mode=0700") != 0)
        QSKIP("mounting a small tmpfs needs root (CAP_SYS_ADMIN); the full-disk case is skipped");
    // MNT_DETACH unmounts even while a file there is still open. The guard runs on every return
    // after this point, failed checks included.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    constexpr qint64 Block = 4096;

    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    QVERIFY(SaveRecentFiles(store, OneSet(QStringLiteral("/data/old.bin"))));
    const QByteArray old = Contents(store);
    QVERIFY(!old.isEmpty());
    const QString fillName = dir.filePath(QStringLiteral("fill"));
    {
        QFile fill(fillName);
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(Block, 'x');
        // Whole blocks are written unbuffered until one comes back short, which leaves the tmpfs
        // full.
        while (fill.write(block) == Block) {
        }
    }
    // Shrinking the filler by freeBlocks blocks frees exactly that much, for example 8 × 4096 =
    // 32768 bytes. std::max stops the size from going below zero.
    QVERIFY(QFile::resize(fillName,
                          std::max<qint64>(0, QFileInfo(fillName).size() - freeBlocks * Block)));

    const TRecentFiles updated =
        UpdateRecentFiles(store, LoadRecentFiles(store), [](TRecentFiles &recent) {
            recent.Add({QStringLiteral("/data/new.bin")});
        });
    // The list in memory holds both sets whether or not the disk took them.
    QCOMPARE(updated.Sets.size(), 2);
    const TRecentFiles read = LoadRecentFiles(store);
    if (fits) {
        QCOMPARE(read.Sets, updated.Sets);
    } else {
        // The file must stay byte for byte the old one, neither truncated nor half written.
        QCOMPARE(Contents(store), old);
        QCOMPARE(read.Sets, QList<QStringList>{{QStringLiteral("/data/old.bin")}});
    }
    // Only the filler and the store may remain, so any lock or temporary file must be gone even
    // after a failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("fill"), QStringLiteral("vireon.recent.json")}));
}

void TestRecentStore::fileSizeLimitKeepsTheOldList() {
    // prlimit --fsize=0 for this process: a write would end it with SIGXFSZ unless ignored.
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    QVERIFY(SaveRecentFiles(store, OneSet(QStringLiteral("/data/old.bin"))));
    const QByteArray old = Contents(store);
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit none = previous;
    none.rlim_cur = 0;
    // Only the soft limit is lowered to 0, so the hard limit stays and the old value can be set
    // back.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
    // The guard restores the limit on an early return. The explicit call after the save restores
    // it before the checks run.
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_FSIZE, &previous); });
    // With the default action, going over the limit would end the test process, so the test only
    // reaches the checks if the save code keeps that from happening.
    std::signal(SIGXFSZ, SIG_DFL); // as a program starts
    const TRecentFiles updated =
        UpdateRecentFiles(store, LoadRecentFiles(store), [](TRecentFiles &recent) {
            recent.Add({QStringLiteral("/data/new.bin")});
        });
    const bool saved = SaveRecentFiles(store, updated);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    QVERIFY(!saved);
    QCOMPARE(updated.Sets.size(), 2);
    // The old file must survive untouched.
    QCOMPARE(Contents(store), old);
}

void TestRecentStore::whatIsWrittenIsReadBack_data() {
    QTest::addColumn<int>("names");      // per set
    QTest::addColumn<int>("nameLength"); // characters per name
    QTest::addColumn<int>("kept");       // sets read back
    // Columns: names per set, characters per name, and the least number of sets expected back. Row
    // 495 and row 496 are above MaxNames, so their sets must not be added at all.
    QTest::newRow("a 30,001-name set is not kept") << 30001 << 30 << 0;
    QTest::newRow("100,000 names") << 100000 << 30 << 0;
    QTest::newRow("ten sets at the cap, short names") << TRecentFiles::MaxNames << 40 << 10;
    // 1000 names of 1000 characters are about 1 MB a set: the newest stays if it fits at all.
    QTest::newRow("ten sets at the cap, long names") << TRecentFiles::MaxNames << 1000 << 1;
    QTest::newRow("ten sets at the cap, middling names") << TRecentFiles::MaxNames << 300 << 3;
    QTest::newRow("control characters escaped six times") << 100 << 1000 << 1;
}

void TestRecentStore::whatIsWrittenIsReadBack() {
    QFETCH(int, names);
    QFETCH(int, nameLength);
    QFETCH(int, kept);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    const bool control = QByteArray(QTest::currentDataTag()).startsWith("control");
    TRecentFiles recent;
    // Eleven sets are added in all, so this oldest one falls off the end once ten newer ones come
    // in.
    recent.Add({QStringLiteral("/data/first.bin")}); // goes once the list is long
    for (int set = 0; set < 10; ++set) {
        QStringList files;
        for (int i = 0; i < names; ++i) {
            QString name = QStringLiteral("/d/%1-%2-").arg(set).arg(i);
            // Each name gets its unique prefix and is padded to nameLength, for example "/d/3-7-"
            // plus 33 'x' for a length of 40.
            name += QString(nameLength - name.size(), control ? QChar(1) : QChar(u'x'));
            files.append(name);
        }
        recent.Add(files);
    }
    // Counted before the save, so it reflects Add's rules alone.
    const qsizetype added = recent.Sets.size();
    QVERIFY(SaveRecentFiles(store, recent));
    // Whatever is given, the file stays within MaxStoreBytes.
    QVERIFY(QFileInfo(store).size() <= TRecentFiles::MaxStoreBytes);
    const TRecentFiles read = LoadRecentFiles(store);
    // The newest sets, in order, as many as fit.
    QVERIFY2(read.Sets.size() >= kept, qPrintable(QString::number(read.Sets.size())));
    // What is read back must be a prefix of the list, newest first, with no set skipped in the
    // middle.
    QCOMPARE(read.Sets, recent.Sets.mid(0, read.Sets.size()));
    // When every big set is refused, only the first small set remains.
    if (names > TRecentFiles::MaxNames)
        QCOMPARE(added, 1);
    // RecentFilesText must give exactly the bytes that were written.
    QCOMPARE(RecentFilesText(recent), Contents(store));
    // A list that fits is written whole.
    TRecentFiles small = OneSet(QStringLiteral("/data/a.bin"));
    small.OpenFolder = QStringLiteral("/data");
    // A small list saved over the large file must replace it whole, with nothing of the old
    // content read back.
    QVERIFY(SaveRecentFiles(store, small));
    QCOMPARE(LoadRecentFiles(store).Sets, small.Sets);
    QCOMPARE(LoadRecentFiles(store).OpenFolder, small.OpenFolder);
}

void TestRecentStore::aNameNoFileCanHaveIsSkipped() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    Plant(store, R"({"sets": [["/data/a.bin\u0000/etc/passwd"], ["/data/b.bin", "/c\u0000"],
                              ["/data/c.bin"]]})");
    QCOMPARE(LoadRecentFiles(store).Sets, QList<QStringList>{{QStringLiteral("/data/c.bin")}});
}

void TestRecentStore::tenInstancesAtOnceKeepTenSets() {
    // Ten processes, each opening a file of its own at the same moment, each with the list as
    // it read it at its start (empty): every set stays.
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    constexpr int Instances = 10;
    int start[2];
    // The pipe is a start gate: each child blocks on its read end until every write end is closed.
    QCOMPARE(::pipe(start), 0);
    QList<pid_t> children;
    for (int i = 0; i < Instances; ++i) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            // read returns 0 only at end of file, which comes once the parent and every child have
            // closed their copies of the write end. Any other result makes the child exit 1, which
            // fails the test.
            const bool started = ::read(start[0], &go, 1) == 0; // all at once, at the close
            // Each child starts from an empty list, so ten sets on disk means that no save dropped
            // another child's set.
            UpdateRecentFiles(store, TRecentFiles{}, [i](TRecentFiles &recent) {
                recent.Add({QStringLiteral("/data/%1.bin").arg(i)});
            });
            ::_exit(started ? 0 : 1);
        }
        children.append(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : std::as_const(children)) {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child that crashed or did not pass the gate fails the test.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TRecentFiles read = LoadRecentFiles(store);
    // Exactly ten sets: none lost and none duplicated.
    QCOMPARE(read.Sets.size(), Instances);
    for (int i = 0; i < Instances; ++i)
        QVERIFY(read.Sets.contains(QStringList{QStringLiteral("/data/%1.bin").arg(i)}));
    // No lock or temporary file is left after ten saves at once.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("vireon.recent.json")});
}

QTEST_GUILESS_MAIN(TestRecentStore)
#include "tst_recentstore.moc"
