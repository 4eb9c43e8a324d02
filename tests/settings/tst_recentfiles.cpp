// The recent file sets and the dialogs' last folders: kept newest first, ten at most, stored
// beside the settings key's file, and read back whatever the file holds.

#include "RecentFiles.h"
#include "SettingsSandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
void Plant(const QString &fileName, const QByteArray &contents) {
    QVERIFY(QDir().mkpath(QFileInfo(fileName).path()));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The absolute name of range file `name` in /data (on Windows, of the current drive).
QString Data(const QString &name) {
    return QFileInfo(QStringLiteral("/data/") + name + QStringLiteral(".bin")).absoluteFilePath();
}
} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addKeepsNewestFirst();
    void storedBesideTheSettingsKey();
    void roundTrip();
    void whateverTheFileHolds_data();
    void whateverTheFileHolds();
    void unwritableStoreKeepsTheOldFile();
};

void TestRecentFiles::addKeepsNewestFirst() {
    TRecentFiles recent;
    recent.Add({});
    QVERIFY(recent.Sets.isEmpty());
    // Names are kept absolute, so that a set opened from another folder still opens.
    recent.Add({QStringLiteral("a.bin"), QStringLiteral("b.bin")});
    const QStringList ab{QDir::current().absoluteFilePath(QStringLiteral("a.bin")),
                         QDir::current().absoluteFilePath(QStringLiteral("b.bin"))};
    QCOMPARE(recent.Sets, QList<QStringList>{ab});
    for (int i = 0; i < 12; ++i)
        recent.Add({Data(QString::number(i))});
    QCOMPARE(recent.Sets.size(), TRecentFiles::MaxSets);
    QCOMPARE(recent.Sets.first(), QStringList{Data("11")});
    QCOMPARE(recent.Sets.last(), QStringList{Data("2")});
    // Opening a set again moves it to the top, once.
    recent.Add({Data("5")});
    QCOMPARE(recent.Sets.size(), TRecentFiles::MaxSets);
    QCOMPARE(recent.Sets.first(), QStringList{Data("5")});
    QCOMPARE(recent.Sets.count(QStringList{Data("5")}), 1);
    // The same names in another order are another set.
    recent.Add({Data("b"), Data("a")});
    recent.Add({Data("a"), Data("b")});
    QCOMPARE(recent.Sets[1], (QStringList{Data("b"), Data("a")}));
}

void TestRecentFiles::storedBesideTheSettingsKey() {
    if (!TSettingsSandbox::Available())
        QSKIP("the settings store is not a file here");
    TSettingsSandbox sandbox;
    InitRegistryVariables(QStringLiteral("vireon"));
    QCOMPARE(RecentFilesStore(),
             QFileInfo(sandbox.storeFile(TRegistryRoot::CurrentUser, QStringLiteral("Kestova"),
                                         QStringLiteral("vireon")))
                 .dir()
                 .filePath(QStringLiteral("vireon.recent.json")));
    // The machine-wide program keeps its placement for every user, its recent files per user.
    InitRegistryVariables(QStringLiteral("morvelin"));
    QCOMPARE(RecentFilesStore(),
             QFileInfo(sandbox.storeFile(TRegistryRoot::CurrentUser, QStringLiteral("Quillmark"),
                                         QStringLiteral("morvelin")))
                 .dir()
                 .filePath(QStringLiteral("morvelin.recent.json")));
}

void TestRecentFiles::roundTrip() {
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("sub/vireon.recent.json"));
    TRecentFiles recent;
    recent.Add({QStringLiteral("/data/a.bin"), QStringLiteral("/data/b|c.bin")});
    recent.Add({QStringLiteral("/data/ünï\ncode.bin")});
    recent.OpenFolder = QStringLiteral("/data");
    recent.SaveFolder = QStringLiteral("/home/user/plots");
    QVERIFY(SaveRecentFiles(store, recent));
    const TRecentFiles read = LoadRecentFiles(store);
    QCOMPARE(read.Sets, recent.Sets);
    QCOMPARE(read.OpenFolder, recent.OpenFolder);
    QCOMPARE(read.SaveFolder, recent.SaveFolder);
    // Replaced whole: no temporary file is left beside it.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files),
             QStringList{QStringLiteral("vireon.recent.json")});
}

void TestRecentFiles::whateverTheFileHolds_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("sets");
    QTest::addColumn<QString>("openFolder");
    QTest::newRow("empty") << QByteArray() << 0 << "";
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n garbage") << 0 << "";
    QTest::newRow("an array") << QByteArray("[[\"/a\"]]") << 0 << "";
    QTest::newRow("wrong kinds skipped")
        << QByteArray(R"({"sets": [["/a", 3, null], "x", [], {"b": 1}, ["/b"]],
                          "openFolder": 12, "saveFolder": "/s"})")
        << 2 << "";
    QTest::newRow("duplicates and more than ten")
        << QByteArray(R"({"sets": [["/1"],["/1"],["/2"],["/3"],["/4"],["/5"],["/6"],["/7"],
                                   ["/8"],["/9"],["/10"],["/11"]], "openFolder": "/o"})")
        << 10 << "/o";
}

void TestRecentFiles::whateverTheFileHolds() {
    QFETCH(QByteArray, contents);
    QFETCH(int, sets);
    QFETCH(QString, openFolder);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    Plant(store, contents);
    const TRecentFiles read = LoadRecentFiles(store);
    QCOMPARE(read.Sets.size(), sets);
    for (const QStringList &set : read.Sets)
        QVERIFY(!set.isEmpty() && !set.contains(QString()));
    QCOMPARE(read.OpenFolder, openFolder);
    // A folder in its place reads as nothing remembered.
    QVERIFY(LoadRecentFiles(dir.path()).Sets.isEmpty());
}

void TestRecentFiles::unwritableStoreKeepsTheOldFile() {
    QTemporaryDir dir;
    // Below a regular file nothing can be made, whatever the permissions.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    Plant(blocker, "x");
    TRecentFiles recent;
    recent.Add({QStringLiteral("/a.bin")});
    QVERIFY(!SaveRecentFiles(blocker + QStringLiteral("/vireon.recent.json"), recent));
    const QString store = dir.filePath(QStringLiteral("vireon.recent.json"));
    QVERIFY(SaveRecentFiles(store, recent));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    recent.Add({QStringLiteral("/b.bin")});
    const bool saved = SaveRecentFiles(store, recent); // root may write anyway
    QVERIFY(
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(LoadRecentFiles(store).Sets.size(), saved ? 2 : 1);
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
