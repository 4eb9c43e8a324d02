/*
 * Tests TRegistryInteger, which is constructed with a value name and a default, reads its value
 * from the key fixed by the last InitRegistryVariables call, and writes Value back when destroyed.
 * The Load and Save helpers wrap one construction each. Each test runs in a fresh TSettingsSandbox
 * with the executable name set in init. The cases cover round trips at the 32-bit limits,
 * rejection of stored values that are not 32-bit integers, which stores are read, silence on a
 * blocked store, the machine-wide root, one key per executable and no key for an empty base name.
 */
#include "RegistryInteger.h"
#include "SettingsSandbox.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <limits>
#include <memory>

// An integer mirrored in the settings store: loaded at creation, saved at destruction, and
// never an error, whatever the store holds or refuses.
class TestRegistryInteger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunUsesDefaultAndWritesOnlyAtDestruction();
    void savedValueLoadsBack_data();
    void savedValueLoadsBack();
    void storedValueIsCheckedBeforeUse_data();
    void storedValueIsCheckedBeforeUse();
    void onlyTheProgramsOwnKeyIsRead();
    void unwritableStoreIsSilent();
    void machineExecutableUsesSystemStore();
    void executablesKeepSeparateKeys();
    void noExecutableNameNoKey();

private:
    std::unique_ptr<TSettingsSandbox> FSandbox;
};

namespace {
const QString Kestova = QStringLiteral("Kestova");
const QString Vireon = QStringLiteral("Vireon");
const QString Name = QStringLiteral("FormLeft");

// The temporary is destroyed at the end of the statement, so each Load also saves what it
// returned; tests inspect the store before calling it.
qint32 Load(const QString &name, qint32 defaultValue) {
    return TRegistryInteger(name, defaultValue).Value;
}

// The default 0 never matters, because Value is replaced before the destructor saves.
void Save(const QString &name, qint32 value) {
    TRegistryInteger variable(name, 0);
    variable.Value = value;
}
} // namespace

void TestRegistryInteger::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be moved aside");
}

void TestRegistryInteger::init() {
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("Vireon.exe"));
}

void TestRegistryInteger::cleanup() {
    FSandbox.reset();
}

void TestRegistryInteger::firstRunUsesDefaultAndWritesOnlyAtDestruction() {
    {
        TRegistryInteger variable(Name, 17);
        QCOMPARE(variable.Value, 17);
        QCOMPARE(variable.ValueName, Name);
        // KeyPath is kept in backslash form, while the file itself goes under user/ in the
        // sandbox.
        QCOMPARE(variable.KeyPath, QStringLiteral("\\Software\\Kestova\\Vireon"));
        QCOMPARE(variable.RootKey, TRegistryRoot::CurrentUser);

        variable.Value = 23;
        // Assigning Value writes nothing; the file appears only when the variable is destroyed.
        QCOMPARE(FSandbox->allFiles(), QStringList());
    }
    QCOMPARE(FSandbox->allFiles(), QStringList{QStringLiteral("user/Kestova/Vireon.conf")});
    QCOMPARE(Load(Name, 0), 23);
}

void TestRegistryInteger::savedValueLoadsBack_data() {
    QTest::addColumn<qint32>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("positive") << 300;
    QTest::newRow("negative") << -1;
    // The qint32 limits must pass through saving and loading unchanged.
    QTest::newRow("largest") << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
}

void TestRegistryInteger::savedValueLoadsBack() {
    QFETCH(qint32, value);

    Save(Name, value);

    // Only the saved value is in the file, under [General].
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon),
             (QStringList{QStringLiteral("[General]"), Name + u'=' + QString::number(value)}));
    QCOMPARE(Load(Name, 5), value);
    QCOMPARE(Load(QStringLiteral("FormTop"), 11), 11); // the key exists, that value does not
}

void TestRegistryInteger::storedValueIsCheckedBeforeUse_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint32>("loaded");

    // Equals the default given to the variable in the test, so a rejected value shows up as the
    // default.
    constexpr qint32 fallback = 7;
    QTest::newRow("word") << QVariant(QStringLiteral("abc")) << fallback;
    QTest::newRow("fraction") << QVariant(QStringLiteral("12.5")) << fallback;
    QTest::newRow("empty text") << QVariant(QString()) << fallback;
    QTest::newRow("number and junk") << QVariant(QStringLiteral("12px")) << fallback;
    QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("99999999999")) << fallback;
    // One past either limit is rejected rather than cut to 32 bits, as is a 64-bit number stored
    // as such.
    QTest::newRow("one above") << QVariant(QStringLiteral("2147483648")) << fallback;
    QTest::newRow("one below") << QVariant(QStringLiteral("-2147483649")) << fallback;
    QTest::newRow("64-bit number") << QVariant(qint64(1) << 40) << fallback;
    QTest::newRow("list") << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")})
                          << fallback;
    // Only whole decimal text within range is taken.
    QTest::newRow("integer text") << QVariant(QStringLiteral("300")) << 300;
    QTest::newRow("largest text") << QVariant(QStringLiteral("2147483647"))
                                  << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest text")
        << QVariant(QStringLiteral("-2147483648")) << std::numeric_limits<qint32>::min();
}

void TestRegistryInteger::storedValueIsCheckedBeforeUse() {
    QFETCH(QVariant, stored);
    QFETCH(qint32, loaded);

    {
        // In its own block, so the planted value is on disk before the variable reads it.
        QSettings planted(QSettings::NativeFormat, QSettings::UserScope, Kestova, Vireon);
        planted.setValue(Name, stored);
    }
    {
        TRegistryInteger variable(Name, 7);
        QCOMPARE(variable.Value, loaded);
        // Whatever was loaded, the destructor writes 42.
        variable.Value = 42;
    }
    // The save replaces whatever was there with an integer.
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon),
             (QStringList{QStringLiteral("[General]"), Name + QStringLiteral("=42")}));
    QCOMPARE(Load(Name, 0), 42);
}

void TestRegistryInteger::onlyTheProgramsOwnKeyIsRead() {
    // Qt would otherwise fall back to the maker's common values and to the system-wide store.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, Kestova, QString()).setValue(Name, 1);
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, Kestova, Vireon).setValue(Name, 2);
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, Kestova, QString())
        .setValue(Name, 3);
    Save(QStringLiteral("FormTop"), 9); // the program's key exists, just without that value
    // Four files now exist: the maker-wide and program user files, and the maker-wide and program
    // system files.
    QCOMPARE(FSandbox->allFiles().size(), 4);

    // The default comes back, though 1, 2 and 3 are stored under the same name in the other files.
    QCOMPARE(Load(Name, 4), 4);
}

void TestRegistryInteger::unwritableStoreIsSilent() {
    FSandbox->blockStore(TRegistryRoot::CurrentUser);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    // Saving into the blocked store throws nothing and prints nothing, and the load afterwards
    // gets its default, so nothing was kept.
    QVERIFY_THROWS_NO_EXCEPTION(Save(Name, 99));
    QCOMPARE(Load(Name, 3), 3);
    QCOMPARE(FSandbox->allFiles(), QStringList{QStringLiteral("blocker")});
}

void TestRegistryInteger::machineExecutableUsesSystemStore() {
    // This executable name maps to another maker and the machine-wide root, and its file goes
    // under system/ in the sandbox.
    InitRegistryVariables(QStringLiteral("MORVELIN.EXE"));
    {
        TRegistryInteger variable(Name, 0);
        QCOMPARE(variable.KeyPath, QStringLiteral("\\Software\\Quillmark\\MORVELIN"));
        QCOMPARE(variable.RootKey, TRegistryRoot::LocalMachine);
        variable.Value = 64;
    }
    QCOMPARE(FSandbox->allFiles(), QStringList{QStringLiteral("system/Quillmark/MORVELIN.conf")});
    QCOMPARE(Load(Name, 0), 64);

    // An ordinary user may not write the system-wide store: nothing is kept, nothing is said.
    FSandbox->blockStore(TRegistryRoot::LocalMachine);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY_THROWS_NO_EXCEPTION(Save(Name, 65));
    // Once that store is blocked, even the earlier 64 is not read back: the load gets its default
    // 1.
    QCOMPARE(Load(Name, 1), 1);
    QCOMPARE(FSandbox->allFiles(), (QStringList{QStringLiteral("blocker"),
                                                QStringLiteral("system/Quillmark/MORVELIN.conf")}));
}

void TestRegistryInteger::executablesKeepSeparateKeys() {
    Save(Name, 1);
    InitRegistryVariables(QStringLiteral("Vireon-copy.exe"));
    // Another executable name gives another key, where the value does not exist yet.
    QCOMPARE(Load(Name, 0), 0);
    {
        // A variable keeps the key it was created under.
        TRegistryInteger variable(Name, 0);
        variable.Value = 2;
        // Switching the name before the destructor runs does not move the save: 2 lands under the
        // key the variable was created with.
        InitRegistryVariables(QStringLiteral("Vireon.exe"));
    }
    QCOMPARE(Load(Name, 0), 1);
    InitRegistryVariables(QStringLiteral("Vireon-copy.exe"));
    QCOMPARE(Load(Name, 0), 2);
    // One file per executable name.
    QCOMPARE(FSandbox->allFiles(), (QStringList{QStringLiteral("user/Kestova/Vireon-copy.conf"),
                                                QStringLiteral("user/Kestova/Vireon.conf")}));
}

void TestRegistryInteger::noExecutableNameNoKey() {
    // Without a name of its own the program would write into the maker's common values.
    InitRegistryVariables(QStringLiteral(".exe"));
    // A name that is only the extension leaves an empty base name.
    QCOMPARE(ExecutableBaseName, QString());
    // With no base name there is no key, and the save writes no file at all.
    Save(Name, 5);
    QCOMPARE(FSandbox->allFiles(), QStringList());
}

// Nothing here needs an application object, so none is created.
QTEST_APPLESS_MAIN(TestRegistryInteger)
#include "tst_registryinteger.moc"
