/*
 * Checks that InitRegistryVariables derives three globals from an executable's file name: the
 * maker segment, the settings root and the base name. The settings scope and key path are then
 * derived from those globals. The fields copy the globals when the test object is built, which is
 * before any slot runs. defaultsBeforeInit compares against these copies, and cleanup puts them
 * back after each test.
 */
#include "SettingsLocation.h"

#include <QTest>

// Which key an executable's name leads to: maker segment, hive and application name.
class TestSettingsLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void defaultsBeforeInit();
    void keyFollowsExecutableName_data();
    void keyFollowsExecutableName();

private:
    // Taken before InitRegistryVariables has ever run, so these are the program's starting values,
    // not the values left by an earlier row.
    const QString FMakerSegment = MakerSegment;
    const TRegistryRoot FSettingsRoot = SettingsRoot;
    const QString FExecutableBaseName = ExecutableBaseName;
};

void TestSettingsLocation::cleanup() {
    MakerSegment = FMakerSegment;
    SettingsRoot = FSettingsRoot;
    ExecutableBaseName = FExecutableBaseName;
}

void TestSettingsLocation::defaultsBeforeInit() {
    QCOMPARE(FMakerSegment, QStringLiteral("Kestova"));
    QCOMPARE(FSettingsRoot, TRegistryRoot::CurrentUser);
}

void TestSettingsLocation::keyFollowsExecutableName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QString>("baseName");

#ifdef Q_OS_WIN
    // A bare name with no extension picks the machine root everywhere but on Windows.
    constexpr bool bareNameIsMachine = false;
#else
    constexpr bool bareNameIsMachine = true;
#endif

    // Only the exact name morvelin with a last extension of .exe, in any letter case, picks the
    // machine root and Quillmark. The base name keeps its case and drops the folder and only the
    // last extension, so "morvelin.exe.bak" gives "morvelin.exe".
    QTest::newRow("vireon") << "vireon" << false << "vireon";
    QTest::newRow("Vireon.exe") << "Vireon.exe" << false << "Vireon";
    QTest::newRow("morvelin.exe") << "morvelin.exe" << true << "morvelin";
    QTest::newRow("MORVELIN.EXE") << "MORVELIN.EXE" << true << "MORVELIN";
    QTest::newRow("MoRvElIn.ExE") << "MoRvElIn.ExE" << true << "MoRvElIn";
    QTest::newRow("bare MoRvElIn") << "MoRvElIn" << bareNameIsMachine << "MoRvElIn";
    QTest::newRow("in a folder") << "/opt/tools/morvelin.exe" << true << "morvelin";
    QTest::newRow("morvelin.exe.bak") << "morvelin.exe.bak" << false << "morvelin.exe";
    QTest::newRow("xmorvelin.exe") << "xmorvelin.exe" << false << "xmorvelin";
    QTest::newRow("morvelin2.exe") << "morvelin2.exe" << false << "morvelin2";
    QTest::newRow("morvelin.com") << "morvelin.com" << false << "morvelin";
    QTest::newRow("morvelin.ex") << "morvelin.ex" << false << "morvelin";
}

void TestSettingsLocation::keyFollowsExecutableName() {
    QFETCH(QString, fileName);
    QFETCH(bool, machine);
    QFETCH(QString, baseName);

    // Start from the other choice, so that every field must be set, not just left alone.
    MakerSegment = machine ? QStringLiteral("Kestova") : QStringLiteral("Quillmark");
    SettingsRoot = machine ? TRegistryRoot::CurrentUser : TRegistryRoot::LocalMachine;
    ExecutableBaseName = QStringLiteral("stale");

    InitRegistryVariables(fileName);

    const QString maker = machine ? QStringLiteral("Quillmark") : QStringLiteral("Kestova");
    QCOMPARE(MakerSegment, maker);
    QCOMPARE(SettingsRoot, machine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser);
    // These are the values of the Windows HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER constants.
    QCOMPARE(quint32(SettingsRoot), machine ? 0x80000002u : 0x80000001u);
    QCOMPARE(SettingsScope(SettingsRoot), machine ? QSettings::SystemScope : QSettings::UserScope);
    QCOMPARE(ExecutableBaseName, baseName);
    // For example, "/opt/tools/morvelin.exe" gives "\Software\Quillmark\morvelin".
    QCOMPARE(SettingsKeyPath(), QStringLiteral("\\Software\\") + maker + u'\\' + baseName);
}

// No application object is made; these tests touch only globals and free functions.
QTEST_APPLESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
