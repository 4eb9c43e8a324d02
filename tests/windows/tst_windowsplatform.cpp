// The Windows side of the platform files: reading range files through handles that share the
// file with its writer, a listed file that stands in no writer's way, the start-up without a
// display variable and with the UTF-16 command line, wide and long names, the system's error
// numbers in the messages, the settings in the registry (under a key of the test's own, removed
// afterwards), and the version text of an executable without a version resource.

#include "CommandLine.h"
#include "FileAccess.h"
#include "PolarFileReader.h"
#include "ProgramVersion.h"
#include "RangeFileError.h"
#include "RawListing.h"
#include "RegistryInteger.h"
#include "SettingsLocation.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <windows.h>

namespace {

// A handle held the way another program would hold the file.
class THeldFile {
public:
    THeldFile(const QString &path, DWORD access, DWORD sharing)
        : Handle(::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), access,
                               sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~THeldFile() {
        if (Handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(Handle);
    }
    Q_DISABLE_COPY_MOVE(THeldFile)
    HANDLE Handle;
};

QString ReadError(const QString &path) {
    TPolarRecord record;
    TRawListing listing;
    try {
        ReadPolarFile(path, record, listing);
    } catch (const TRangeFileError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// The values of a registry key, as "name:type".
QStringList KeyValues(HKEY hive, const QString &path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(hive, path.toStdWString().c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return {};
    QStringList values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        DWORD type = 0;
        if (::RegEnumValueW(key, index, name, &length, nullptr, &type, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        values.append(QString::fromWCharArray(name, int(length)) + u':' +
                      (type == REG_DWORD ? QStringLiteral("REG_DWORD") : QString::number(type)));
    }
    ::RegCloseKey(key);
    return values;
}

} // namespace

class TestWindowsPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void readsWhileTheWriterHoldsTheFile();
    void listedFileStandsInNoWritersWay_data();
    void listedFileStandsInNoWritersWay();
    void alwaysADesktop();
    void namesWideAndLong_data();
    void namesWideAndLong();
    void openFailuresCarryTheSystemsNumber();
    void errorMessages_data();
    void errorMessages();

    void firstRunCreatesNoKey();
    void placementValuesAreDwords();
    void textValueIsIgnoredThenReplaced();
    void machineExecutableUsesTheMachineHive();

    void noVersionResourceNoVersion();

private:
    QString maker() const { return QStringLiteral("VireonTest%1").arg(::GetCurrentProcessId()); }
    QString keyPath() const {
        return QStringLiteral("Software\\") + maker() + QStringLiteral("\\app");
    }

    TTestFiles FFiles;
};

void TestWindowsPlatform::init() {
    MakerSegment = maker();
    SettingsRoot = TRegistryRoot::CurrentUser;
    ExecutableBaseName = QStringLiteral("app");
}

void TestWindowsPlatform::cleanup() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER,
                     (QStringLiteral("Software\\") + maker()).toStdWString().c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER,
                    (QStringLiteral("Software\\") + maker()).toStdWString().c_str());
}

void TestWindowsPlatform::readsWhileTheWriterHoldsTheFile() {
    const QString path = FFiles.write(QStringLiteral("held.bin"), {TTestFiles::uniform(42.0)});
    // A writer that lets others read and write, as a logging program does.
    THeldFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    QVERIFY(writer.Handle != INVALID_HANDLE_VALUE);
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(path, record, listing);
    QCOMPARE(record.MaxRange, 42.0);
    QCOMPARE(listing.lineCount(), 360);
    // The writer still may append while the file is listed.
    DWORD written = 0;
    QVERIFY(::SetFilePointer(writer.Handle, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER);
    QVERIFY(::WriteFile(writer.Handle, "x", 1, &written, nullptr));
    QVERIFY(listing.lineText(359, u'.').startsWith(QStringLiteral("359")));
}

void TestWindowsPlatform::listedFileStandsInNoWritersWay_data() {
    QTest::addColumn<QString>("writer");
    QTest::newRow("replaces it") << "replace";
    QTest::newRow("deletes it") << "delete";
    QTest::newRow("opens it sharing nothing") << "share nothing";
}

void TestWindowsPlatform::listedFileStandsInNoWritersWay() {
    QFETCH(QString, writer);
    const QString path = FFiles.write(QStringLiteral("listed.bin"), {TTestFiles::uniform(1.0)});
    const QString fresh = FFiles.write(QStringLiteral("fresh.bin"), {TTestFiles::uniform(2.0)});
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(path, record, listing);
    QVERIFY(listing.isOpen());
    QVERIFY(listing.lineText(0, u'.').contains(QStringLiteral("1.0")));
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const QString missing = QString::fromUtf16(MissingLineText);
    if (writer == QLatin1StringView("replace")) {
        // A writer's safe save: the new file moved over the name at once.
        QVERIFY(::MoveFileExW(QDir::toNativeSeparators(fresh).toStdWString().c_str(), name.c_str(),
                              MOVEFILE_REPLACE_EXISTING));
        // The name now reaches another file: nothing of it is listed as the file read.
        listing.refresh();
        QCOMPARE(listing.lineText(0, u'.'), missing);
    } else if (writer == QLatin1StringView("delete")) {
        QVERIFY(::DeleteFileW(name.c_str()));
        // The name is free at once, for the writer to make the file again.
        QCOMPARE(::GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
        listing.refresh();
        QCOMPARE(listing.lineText(0, u'.'), missing);
    } else {
        {
            THeldFile locker(path, GENERIC_READ | GENERIC_WRITE, 0);
            QVERIFY(locker.Handle != INVALID_HANDLE_VALUE);
            listing.refresh();
            QCOMPARE(listing.lineText(0, u'.'), missing);
        }
        // Once the writer lets go, the same file is listed again.
        listing.refresh();
        QVERIFY(listing.lineText(0, u'.').contains(QStringLiteral("1.0")));
    }
}

void TestWindowsPlatform::alwaysADesktop() {
    // No DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM on Windows: the window is shown all the same.
    QCOMPARE(NoDisplayMessage(QProcessEnvironment()), std::nullopt);
    QProcessEnvironment wayland;
    wayland.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    QVERIFY(ToolkitOptions(wayland).isEmpty());
    // The arguments come from the UTF-16 command line, whatever argv holds.
    const char *argv[] = {"vireon.exe", "?????.bin", nullptr};
    QCOMPARE(ArgumentsAfterProgram(2, argv), QCoreApplication::arguments().mid(1));
    QCOMPARE(UnusableArgumentMessage(2, argv), std::nullopt);
}

void TestWindowsPlatform::namesWideAndLong_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("non-Latin") << QString() << QStringLiteral("дальность-射程-Ωμέγα.bin");
    QTest::newRow("beyond MAX_PATH") << QString(120, u'd') + u'/' + QString(120, u'e')
                                     << QString(40, u'f') + QStringLiteral(".bin");
}

void TestWindowsPlatform::namesWideAndLong() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QString dir = FFiles.dir();
    if (!folder.isEmpty()) {
        dir += u'/' + folder;
        const std::wstring system =
            QStringLiteral("\\\\?\\").toStdWString() + QDir::toNativeSeparators(dir).toStdWString();
        const QString first = FFiles.dir() + u'/' + folder.section(u'/', 0, 0);
        ::CreateDirectoryW(
            (QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(first)).toStdWString().c_str(),
            nullptr);
        QVERIFY(::CreateDirectoryW(system.c_str(), nullptr));
    }
    const QString path = dir + u'/' + name;
    QVERIFY(path.size() > (folder.isEmpty() ? 0 : MAX_PATH));
    // Written through the same long-name form the reader uses.
    const std::wstring system =
        QStringLiteral("\\\\?\\").toStdWString() + QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = ::CreateFileW(system.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(file != INVALID_HANDLE_VALUE);
    std::vector<double> values(ValuesPerRecord, 77.0);
    DWORD written = 0;
    QVERIFY(::WriteFile(file, values.data(), DWORD(RecordBytes), &written, nullptr));
    ::CloseHandle(file);

    QCOMPARE(CheckRangeFileName(path).State, TNameState::Regular);
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(path, record, listing);
    QCOMPARE(record.FileName, path);
    QCOMPARE(record.MaxRange, 77.0);
    listing.clear();
    QVERIFY(::DeleteFileW(system.c_str()));
}

void TestWindowsPlatform::openFailuresCarryTheSystemsNumber() {
    const QString path = FFiles.write(QStringLiteral("locked.bin"), {TTestFiles::uniform(1.0)});
    {
        // Held with no sharing at all: a sharing violation, system error 32.
        THeldFile locker(path, GENERIC_READ | GENERIC_WRITE, 0);
        QVERIFY(locker.Handle != INVALID_HANDLE_VALUE);
        QCOMPARE(ReadError(path), QStringLiteral("I/O error 32"));
    }
    QCOMPARE(ReadError(FFiles.writeBytes(QStringLiteral("empty.bin"), {})),
             QStringLiteral("Read beyond end of file"));
    // Missing names and folders are skipped without a word.
    QCOMPARE(ReadError(FFiles.path(QStringLiteral("missing.bin"))), QString());
    QCOMPARE(ReadError(FFiles.dir()), QString());
    QCOMPARE(CheckRangeFileName(FFiles.dir()).State, TNameState::NotAFile);
    QCOMPARE(CheckRangeFileName(FFiles.path(QStringLiteral("no/such/file.bin"))).State,
             TNameState::Missing);
    // A network name on a server that is not there is a name that cannot be found, too.
    QCOMPARE(CheckRangeFileName(QStringLiteral("\\\\localhost\\share\\f.bin")).State,
             TNameState::Missing);
    QCOMPARE(ReadError(QStringLiteral("//localhost/share/f.bin")), QString());
}

void TestWindowsPlatform::errorMessages_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << "File access denied";
    QTest::newRow("file not found") << int(ERROR_FILE_NOT_FOUND) << "File not found";
    QTest::newRow("path not found") << int(ERROR_PATH_NOT_FOUND) << "File not found";
    QTest::newRow("sharing violation") << int(ERROR_SHARING_VIOLATION) << "I/O error 32";
    QTest::newRow("device not ready") << int(ERROR_NOT_READY) << "I/O error 21";
}

void TestWindowsPlatform::errorMessages() {
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(FileErrorMessage(error), message);
}

void TestWindowsPlatform::firstRunCreatesNoKey() {
    {
        TRegistryInteger value(QStringLiteral("FormLeft"), 5);
        QCOMPARE(value.Value, 5);
        QVERIFY(!SettingsKeyExists(SettingsRoot, MakerSegment, ExecutableBaseName));
        QCOMPARE(KeyValues(HKEY_CURRENT_USER, QStringLiteral("Software\\") + maker()),
                 QStringList());
    }
    // Saved when it goes.
    QCOMPARE(KeyValues(HKEY_CURRENT_USER, keyPath()),
             QStringList{QStringLiteral("FormLeft:REG_DWORD")});
    TRegistryInteger again(QStringLiteral("FormLeft"), 9);
    QCOMPARE(again.Value, 5);
}

void TestWindowsPlatform::placementValuesAreDwords() {
    const QStringList names{QStringLiteral("FormState"),       QStringLiteral("FormLeft"),
                            QStringLiteral("FormTop"),         QStringLiteral("FormWidth"),
                            QStringLiteral("FormHeight"),      QStringLiteral("FormClientWidth"),
                            QStringLiteral("FormClientHeight")};
    TSettingsIntegers values;
    for (int i = 0; i < names.size(); ++i)
        values.append({names[i], i == 1 ? -20 : 100 + i});
    QVERIFY(WriteSettingsIntegers(SettingsRoot, MakerSegment, ExecutableBaseName, values));
    // Registry values have no order of their own (Wine lists them by name): all seven are there.
    QStringList expected;
    for (const QString &name : names)
        expected.append(name + QStringLiteral(":REG_DWORD"));
    QStringList stored = KeyValues(HKEY_CURRENT_USER, keyPath());
    stored.sort();
    expected.sort();
    QCOMPARE(stored, expected);
    // A negative position goes in as its 32 bits and comes back as it was.
    QCOMPARE(ReadSettingsInteger(SettingsRoot, MakerSegment, ExecutableBaseName, names[1]), -20);
    QCOMPARE(ReadSettingsInteger(SettingsRoot, MakerSegment, ExecutableBaseName, names[6]), 106);
}

void TestWindowsPlatform::textValueIsIgnoredThenReplaced() {
    HKEY key = nullptr;
    QCOMPARE(::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath().toStdWString().c_str(), 0, nullptr, 0,
                               KEY_SET_VALUE, nullptr, &key, nullptr),
             LONG(ERROR_SUCCESS));
    const wchar_t text[] = L"300";
    ::RegSetValueExW(key, L"FormTop", 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof text);
    ::RegCloseKey(key);
    {
        TRegistryInteger value(QStringLiteral("FormTop"), 12);
        QCOMPARE(value.Value, 12);
    }
    QCOMPARE(KeyValues(HKEY_CURRENT_USER, keyPath()),
             QStringList{QStringLiteral("FormTop:REG_DWORD")});
    QCOMPARE(ReadSettingsInteger(SettingsRoot, MakerSegment, ExecutableBaseName,
                                 QStringLiteral("FormTop")),
             12);
}

void TestWindowsPlatform::machineExecutableUsesTheMachineHive() {
    // As Windows names the running program: a full path with backslashes.
    InitRegistryVariables(QStringLiteral("C:\\Program Files\\Tools\\MorVelin.EXE"));
    QCOMPARE(SettingsRoot, TRegistryRoot::LocalMachine);
    QCOMPARE(SettingsKeyPath(), QStringLiteral("\\Software\\Quillmark\\MorVelin"));
    InitRegistryVariables(QStringLiteral("C:\\Tools\\morvelin"));
    QCOMPARE(SettingsRoot, TRegistryRoot::CurrentUser);
}

void TestWindowsPlatform::noVersionResourceNoVersion() {
    // The test program carries no version resource: the caption would end in " - V" alone.
    QCOMPARE(ProgramFileVersion(), QString());
}

QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "tst_windowsplatform.moc"
