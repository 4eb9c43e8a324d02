// Saving the settings file: all values in one replace that a reader sees whole or not at all,
// in the text QSettings writes, whatever the lock file, the disk or leftovers of a killed run.

#include "RegistryFormInfo.h"
#include "RegistryInteger.h"
#include "SettingsFile.h"
#include "SettingsSandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <future>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Kestova = QStringLiteral("Kestova");
const QString Vireon = QStringLiteral("Vireon");
// Long enough to tell a wait on a lock from a save, short against the half minute of a stale
// lock's age.
constexpr qint64 MomentMs = 1500;

// Returns an empty array when the file is missing or cannot be opened, so a missing file compares
// equal to empty text.
QByteArray Contents(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first and truncates an existing file, so planting replaces whatever
// was there.
void Plant(const QString &fileName, const QByteArray &contents) {
    QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The seven placement values of a window at `left`, all different.
TSettingsIntegers Placement(qint32 left) {
    // All seven values differ, so a value written under the wrong name would show; Placement(7)
    // runs from FormLeft 7 to FormClientHeight 12.
    return {{QStringLiteral("FormState"), 0},
            {QStringLiteral("FormLeft"), left},
            {QStringLiteral("FormTop"), left + 1},
            {QStringLiteral("FormWidth"), left + 2},
            {QStringLiteral("FormHeight"), left + 3},
            {QStringLiteral("FormClientWidth"), left + 4},
            {QStringLiteral("FormClientHeight"), left + 5}};
}

// The names are in the sorted order QSettings writes them; PlacementText(7) has
// FormClientHeight=12 first and FormWidth=9 last.
QByteArray PlacementText(qint32 left) {
    return QStringLiteral("[General]\nFormClientHeight=%6\nFormClientWidth=%5\nFormHeight=%4\n"
                          "FormLeft=%1\nFormState=0\nFormTop=%2\nFormWidth=%3\n")
        .arg(left)
        .arg(left + 1)
        .arg(left + 2)
        .arg(left + 3)
        .arg(left + 4)
        .arg(left + 5)
        .toLatin1();
}

// Watches one folder for files moved into place (how a file is replaced whole).
class TFolderWatch {
public:
    explicit TFolderWatch(const QString &dir)
        : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (FFd >= 0)
            ::inotify_add_watch(FFd, QFile::encodeName(dir).constData(), IN_MOVED_TO);
    }
    ~TFolderWatch() {
        if (FFd >= 0)
            ::close(FFd);
    }
    Q_DISABLE_COPY_MOVE(TFolderWatch)
    bool valid() const { return FFd >= 0; }

    // How often `name` was moved into place since the last call.
    int replacements(const QString &name) {
        // Reads until nothing is left, which the non-blocking descriptor reports at once, so each
        // call drains every pending event and counts only those that name `name`.
        int count = 0;
        // Aligned so that event headers can be read in place.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(FFd, buffer, sizeof buffer);
            if (got <= 0)
                return count;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    ++count;
                // Each record is a header followed by len bytes of padded name, so the next one
                // starts after both.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int FFd;
};
} // namespace

// Tests WriteSettingsFile and the helpers that decide where the user store lives, in the same
// per-test sandbox as the other settings tests.
class TestSettingsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void textIsWhatQSettingsWrites_data();
    void textIsWhatQSettingsWrites();
    void placementIsOneReplace();
    void lockFileNeverHoldsUp_data();
    void lockFileNeverHoldsUp();
    void leftoversOfAKilledWriterGo();
    void saveThatChangesNothingLeavesTheFile();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void whatIsNotARegularFileIsNeverOpened_data();
    void whatIsNotARegularFileIsNeverOpened();
    void filesOfTheUserStay();
    void sectionsAddedByHandStay_data();
    void sectionsAddedByHandStay();
    void noHomeNoStore_data();
    void noHomeNoStore();

private:
    QString storeFile() const {
        return FSandbox->storeFile(TRegistryRoot::CurrentUser, Kestova, Vireon);
    }
    std::unique_ptr<TSettingsSandbox> FSandbox;
};

void TestSettingsFile::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file");
}

void TestSettingsFile::init() {
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("Vireon.exe"));
}

void TestSettingsFile::cleanup() {
    FSandbox.reset();
}

void TestSettingsFile::textIsWhatQSettingsWrites_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint32>("left");
    QTest::newRow("first save") << QByteArray() << 40;
    QTest::newRow("over an older save") << PlacementText(7) << 300;
    // left + 5 reaches exactly the qint32 maximum without overflowing.
    QTest::newRow("extremes") << QByteArray() << std::numeric_limits<qint32>::max() - 5;
    QTest::newRow("negative") << QByteArray() << -5000;
    QTest::newRow("another value of the program's is kept")
        << QByteArray("[General]\nFollowFileChanges=1\nFormLeft=3\n") << 12;
    // QSettings's result is compared after CRLF becomes LF, so the new file must hold LF line ends
    // only, with Zoom still kept.
    QTest::newRow("Windows line ends") << QByteArray("[General]\r\nFormLeft=3\r\nZoom=2\r\n") << 12;
}

void TestSettingsFile::textIsWhatQSettingsWrites() {
    QFETCH(QByteArray, before);
    QFETCH(qint32, left);
    const QString ours = storeFile();
    // QSettings gets its own copy of the starting text beside ours, and writes the same seven
    // values with IniFormat.
    const QString theirs = ours + QStringLiteral(".qsettings");
    if (!before.isEmpty()) {
        Plant(ours, before);
        Plant(theirs, before);
    }

    QVERIFY(WriteSettingsFile(ours, Placement(left)));
    {
        QSettings settings(theirs, QSettings::IniFormat);
        for (const auto &[name, value] : Placement(left))
            settings.setValue(name, value);
    }
    QCOMPARE(Contents(ours), Contents(theirs).replace("\r\n", "\n"));
    // The default -1 is among no row's values, so a failed read shows.
    for (const auto &[name, value] : Placement(left))
        QCOMPARE(TRegistryInteger(name, -1).Value, value);
}

void TestSettingsFile::placementIsOneReplace() {
    Plant(storeFile(), PlacementText(7));
    TFolderWatch watch(QFileInfo(storeFile()).path());
    QVERIFY(watch.valid());
    {
        QWidget window;
        window.setGeometry(100, 50, 320, 240);
        TRegistryFormInfo info(&window);
        window.move(300, 200);
        // Constructing and moving replace nothing.
        QCOMPARE(watch.replacements(QStringLiteral("Vireon.conf")), 0);
        info.Save(); // as when the session ends
        // An explicit Save replaces the file once.
        QCOMPARE(watch.replacements(QStringLiteral("Vireon.conf")), 1);
        window.move(310, 210);
    }
    // Closing saves once more, all seven at once.
    QCOMPARE(watch.replacements(QStringLiteral("Vireon.conf")), 1);
    QCOMPARE(TRegistryInteger(QStringLiteral("FormLeft"), -1).Value, 310);
    QCOMPARE(TRegistryInteger(QStringLiteral("FormTop"), -1).Value, 210);
    QCOMPARE(TRegistryInteger(QStringLiteral("FormClientWidth"), -1).Value, 320);
    // A single value still saves alone.
    { TRegistryInteger follow(QStringLiteral("FollowFileChanges"), 1); }
    // One TRegistryInteger destroyed means one more replacement, and the placement saved earlier
    // stays, as the FormLeft check shows.
    QCOMPARE(watch.replacements(QStringLiteral("Vireon.conf")), 1);
    QCOMPARE(TRegistryInteger(QStringLiteral("FollowFileChanges"), -1).Value, 1);
    QCOMPARE(TRegistryInteger(QStringLiteral("FormLeft"), -1).Value, 310);
    // No temporary or lock file is left beside the store.
    QCOMPARE(FSandbox->allFiles(), QStringList{QStringLiteral("user/Kestova/Vireon.conf")});
}

void TestSettingsFile::lockFileNeverHoldsUp_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("held"); // by a live writer, who keeps it
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n") << false;
    QTest::newRow("of a process that is gone")
        << QByteArray("999999999\nvireon\n") + QSysInfo::machineHostName().toUtf8() + '\n'
        << false;
    // The number of a live process that holds nothing: the lock file is stale all the same.
    QTest::newRow("of a live process that holds nothing")
        << QByteArray::number(qint64(::getppid())) + "\nvireon\n" +
               QSysInfo::machineHostName().toUtf8() + '\n'
        << false;
    QTest::newRow("held by another writer") << QByteArray() << true;
}

void TestSettingsFile::lockFileNeverHoldsUp() {
    QFETCH(QByteArray, lock);
    QFETCH(bool, held);
    const QString lockName = storeFile() + QStringLiteral(".lock");
    Plant(storeFile(), PlacementText(7));
    QLockFile holder(lockName);
    // When held, a QLockFile in this process really takes the lock; otherwise the planted bytes
    // make the lock file.
    if (held)
        QVERIFY(holder.tryLock(0));
    else
        Plant(lockName, lock);

    QElapsedTimer timer;
    timer.start();
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    // Every row, held lock included, must finish within MomentMs and still write the new text.
    QVERIFY2(timer.elapsed() < MomentMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(Contents(storeFile()), PlacementText(50));
    // A stale lock is cleared away; one that is held stays its holder's.
    QCOMPARE(QFileInfo::exists(lockName), held);
}

void TestSettingsFile::leftoversOfAKilledWriterGo() {
    Plant(storeFile(), PlacementText(7));
    const QString dir = QFileInfo(storeFile()).path();
    // Leftovers named after the lock file with one and two .rmlock endings must go, while the
    // unrelated Other.conf stays.
    Plant(storeFile() + QStringLiteral(".lock.rmlock"), QByteArray());
    Plant(storeFile() + QStringLiteral(".lock.rmlock.rmlock"), QByteArray());
    Plant(dir + QStringLiteral("/Other.conf"), QByteArray("[General]\nX=1\n"));
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    // Hidden is included so that dot-named leftovers would show too.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Other.conf"), QStringLiteral("Vireon.conf")}));
}

// A save replaces the file by a new one (a new inode) unless the file holds its text already.
void TestSettingsFile::saveThatChangesNothingLeavesTheFile() {
    // Returns the store file's inode, or 0 when stat fails, which the check after the first save
    // catches.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(QFile::encodeName(storeFile()).constData(), &info) == 0 ? info.st_ino
                                                                              : ino_t(0);
    };
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    const ino_t first = inode();
    QVERIFY(first != 0);
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    // The same values again leave the file as it is.
    QCOMPARE(inode(), first);
    QVERIFY(WriteSettingsFile(storeFile(), Placement(51)));
    // Different values arrive as a new file, so the inode changes.
    QVERIFY(inode() != first);
    QCOMPARE(Contents(storeFile()), PlacementText(51));
}

void TestSettingsFile::fullDiskKeepsOldFile_data() {
    QTest::addColumn<int>("freeBlocks"); // left free on the disk before the save
    QTest::addColumn<bool>("fits");      // whether the save can possibly go through
    QTest::newRow("full") << 0 << false;
    // The lock file takes the one free block, so there is no room for the new settings file.
    QTest::newRow("one block, taken by the lock file") << 1 << false;
    QTest::newRow("enough") << 8 << true;
}

void TestSettingsFile::fullDiskKeepsOldFile() {
    QFETCH(int, freeBlocks);
    QFETCH(bool, fits);
    // A small disk of its own under the store's folder.
    const QString dir = QFileInfo(storeFile()).path();
    QVERIFY(QDir().mkpath(dir));
    const QByteArray mountPoint = QFile::encodeName(dir);
    // A 128 KiB tmpfs on the store's folder can be filled on purpose; without the privilege the
    // test is skipped.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k,mode=0700") != 0)
        QSKIP("mounting a small tmpfs needs root (CAP_SYS_ADMIN); the full-disk case is skipped");
    // MNT_DETACH unmounts even while something holds a file open; the guard runs when the test
    // function returns, before cleanup drops the sandbox.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    constexpr qint64 Block = 4096;

    Plant(storeFile(), PlacementText(7));
    // Fill the disk to the last block, then give back what the case leaves free.
    const QString fillName = dir + QStringLiteral("/fill");
    {
        QFile fill(fillName);
        QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(Block, 'x');
        // Writing stops at the first short or failed write, which leaves the disk full.
        while (fill.write(block) == Block) {
        }
    }
    // Shrinking the fill file gives back freeBlocks times 4096 bytes, never going below an empty
    // file.
    QVERIFY(QFile::resize(fillName,
                          std::max<qint64>(0, QFileInfo(fillName).size() - freeBlocks * Block)));

    const bool saved = WriteSettingsFile(storeFile(), Placement(50));
    QCOMPARE(saved, fits);
    // On failure the old text stays whole.
    QCOMPARE(Contents(storeFile()), fits ? PlacementText(50) : PlacementText(7));
    // The same through the placement object: nothing is reported, and the file stays whole.
    {
        QWidget window;
        window.setGeometry(60, 70, 320, 240);
        // Its save on destruction is not predicted; only that the file ends as one of the whole
        // versions checked below.
        TRegistryFormInfo info(&window);
    }
    const QByteArray after = Contents(storeFile());
    QVERIFY2(after == PlacementText(50) || after == PlacementText(7) ||
                 after.contains("FormLeft=60"),
             after.constData());
    // Exactly seven '=' signs means the seven values and no partial write.
    QVERIFY(after.count('=') == 7);
    // No lock or temporary file remains, even after a failed save.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("fill"), QStringLiteral("Vireon.conf")}));
}

void TestSettingsFile::whatIsNotARegularFileIsNeverOpened_data() {
    // Which of the two names gets something else than a regular file: the settings file itself
    // (read at start, replaced at the end) or its lock file; and what.
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings file: FIFO") << false << "fifo";
    QTest::newRow("settings file: link to a FIFO") << false << "link to fifo";
    QTest::newRow("lock file: FIFO") << true << "fifo";
    QTest::newRow("lock file: link to a FIFO") << true << "link to fifo";
    QTest::newRow("lock file: folder") << true << "folder";
}

void TestSettingsFile::whatIsNotARegularFileIsNeverOpened() {
    QFETCH(bool, lock);
    QFETCH(QString, kind);
    // The path that gets something other than a regular file: the store itself or its lock.
    const QString name = lock ? storeFile() + QStringLiteral(".lock") : storeFile();
    QVERIFY(QDir().mkpath(QFileInfo(name).path()));
    // With the lock as the odd one, the store is a regular file with FormLeft 7, which the read
    // below must return.
    if (lock)
        Plant(storeFile(), PlacementText(7));
    // For a link kind the FIFO is made as "pipe" beside `name`, and `name` becomes a symbolic link
    // to it.
    const QString fifo = kind.contains(QLatin1StringView("link"))
                             ? QFileInfo(name).path() + QStringLiteral("/pipe")
                             : name;
    if (kind.contains(QLatin1StringView("fifo")))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    else
        QVERIFY(QDir().mkdir(name));
    if (fifo != name)
        QVERIFY(QFile::link(fifo, name));

    // Opening a FIFO to read it waits for a writer: the work runs aside, and if it blocks, a
    // writer comes along so that the test can end.
    QElapsedTimer timer;
    timer.start();
    // Reading and saving run on another thread so that a blocking open cannot hang the test
    // itself.
    auto work = std::async(std::launch::async, [store = storeFile()] {
        const qint32 read = TRegistryInteger(QStringLiteral("FormLeft"), -1).Value;
        const bool saved = WriteSettingsFile(store, Placement(50));
        return std::pair(read, saved);
    });
    // After 20 s a non-blocking writer on the FIFO lets a blocked read-open finish; the work must
    // end before QFAIL, since destroying a future from std::async waits for it.
    if (work.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        work.wait();
        if (writer >= 0)
            ::close(writer);
        QFAIL("blocked on opening a FIFO");
    }
    const auto [read, saved] = work.get();
    QVERIFY2(timer.elapsed() < MomentMs, qPrintable(QString::number(timer.elapsed())));
    // A store that is a FIFO, or a link to one, counts as absent and the load gets -1; with only
    // the lock odd, the store is read normally.
    QCOMPARE(read, lock ? 7 : -1);
    // The save fails in every row.
    QVERIFY(!saved);
    // Both stay what they were.
    QVERIFY(!QFileInfo(name).isFile());
    if (lock)
        QCOMPARE(Contents(storeFile()), PlacementText(7));
}

// The hand-written text holds a comment line, an escaped section name and an @Variant value, all
// to be kept unchanged after the program's section.
void TestSettingsFile::sectionsAddedByHandStay_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("kept"); // what follows the program's values after a save
    const QByteArray notes("[Notes]\n; the receiver on the hill\nsite=Hill 3\n\n[Other%20Tool]\n"
                           "colour=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff)\n");
    QTest::newRow("after the program's section")
        << QByteArray("[General]\nFormLeft=3\n\n") + notes << notes;
    // Sections that stood before [General] move after it, keeping the blank line that ended them.
    QTest::newRow("before it") << notes + QByteArray("\n[General]\nFormLeft=3\n") << notes + "\n";
    // A last line without a line end gets one.
    QTest::newRow("without a line end at the end")
        << QByteArray("[General]\nFormLeft=3\n[Notes]\nsite=Hill 3")
        << QByteArray("[Notes]\nsite=Hill 3\n");
    QTest::newRow("no other section") << QByteArray("[General]\nFormLeft=3\n") << QByteArray();
}

void TestSettingsFile::sectionsAddedByHandStay() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, kept);
    Plant(storeFile(), before);
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    const QByteArray ours = PlacementText(50);
    // The program's section comes first, then a blank line, then the kept text.
    QCOMPARE(Contents(storeFile()), kept.isEmpty() ? ours : ours + '\n' + kept);
    // Saved again and again, the file stays as it is.
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    QVERIFY(WriteSettingsFile(storeFile(), Placement(60)));
    // Saving other values and then the first ones again gives the same text, so blank lines and
    // sections neither grow nor move.
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    QCOMPARE(Contents(storeFile()), kept.isEmpty() ? ours : ours + '\n' + kept);
    QCOMPARE(TRegistryInteger(QStringLiteral("FormLeft"), -1).Value, 50);
    // The kept section is still readable through QSettings.
    if (!kept.isEmpty())
        QCOMPARE(QSettings(storeFile(), QSettings::IniFormat)
                     .value(QStringLiteral("Notes/site"))
                     .toString(),
                 QStringLiteral("Hill 3"));
}

void TestSettingsFile::filesOfTheUserStay() {
    // Names a user may give copies and notes beside the settings: no leftovers of ours.
    Plant(storeFile(), PlacementText(7));
    // All begin with the store file's name and two look like lock leftovers; unlike the
    // .lock.rmlock names removed in leftoversOfAKilledWriterGo, these must all stay.
    const QStringList names{
        QStringLiteral("Vireon.conf.backup"), QStringLiteral("Vireon.conf.notes1"),
        QStringLiteral("Vireon.conf.aB3xY9"), QStringLiteral("Vireon.conf.lock.old"),
        QStringLiteral("Vireon.conf.lock.rmlock.txt")};
    const QString dir = QFileInfo(storeFile()).path();
    for (const QString &name : names)
        Plant(dir + u'/' + name, QByteArray("[General]\nFormLeft=1\n"));
    QVERIFY(WriteSettingsFile(storeFile(), Placement(50)));
    QStringList expected = names;
    expected.append(QStringLiteral("Vireon.conf"));
    expected.sort();
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// Without HOME, the store counts as homeless unless XDG_CONFIG_HOME is absolute, since a relative
// one does not count; if the store's path was not set to the root, the store is not homeless even
// without HOME.
void TestSettingsFile::noHomeNoStore_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<bool>("rootStore"); // the store where the toolkit puts it without a home
    QTest::addColumn<bool>("homeless");
    QTest::newRow("no HOME") << QByteArray() << QByteArray() << true << true;
    QTest::newRow("no HOME, relative XDG_CONFIG_HOME")
        << QByteArray() << QByteArray("cfg") << true << true;
    QTest::newRow("no HOME, but XDG_CONFIG_HOME")
        << QByteArray() << QByteArray("/srv/cfg") << true << false;
    QTest::newRow("HOME") << QByteArray("/home/someone") << QByteArray() << true << false;
    QTest::newRow("no HOME, a store set elsewhere")
        << QByteArray() << QByteArray() << false << false;
}

void TestSettingsFile::noHomeNoStore() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, configHome);
    QFETCH(bool, rootStore);
    QFETCH(bool, homeless);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Puts both variables back when the test function returns, failures included.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfigHome);
    });
    home.isEmpty() ? qunsetenv("HOME") : qputenv("HOME", home);
    configHome.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configHome);
    // Only asked, never written: a failure here must not leave a folder at the root.
    if (rootStore)
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::rootPath() + QStringLiteral(".config"));
    // SettingsKeyWritable must be the opposite of HomelessStore, and SettingsKeyExists is false in
    // every row because nothing was stored.
    QCOMPARE(HomelessStore(SettingsStoreFile(TRegistryRoot::CurrentUser, Kestova, Vireon)),
             homeless);
    QCOMPARE(SettingsKeyWritable(TRegistryRoot::CurrentUser, Kestova, Vireon), !homeless);
    QCOMPARE(SettingsKeyExists(TRegistryRoot::CurrentUser, Kestova, Vireon), false);
}

// QTEST_MAIN creates the application object that the QWidget tests need.
QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
