// The settings file is the user's to edit and a disk's to damage: whatever it holds, a value
// loads as the integer stored under its name or as its default, the next save puts a good
// integer back, and nothing crashes, hangs or reports.

#include "RegistryFormInfo.h"
#include "RegistryInteger.h"
#include "SettingsSandbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <limits>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using TValues = QList<qint32>;

namespace {
const QString Kestova = QStringLiteral("Kestova");
const QString Vireon = QStringLiteral("Vireon");
const QString Left = QStringLiteral("FormLeft");
const QString Top = QStringLiteral("FormTop");
constexpr qint32 LeftDefault = 7;
constexpr qint32 TopDefault = 11;
constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

qint32 Load(const QString &name, qint32 defaultValue) {
    return TRegistryInteger(name, defaultValue).Value;
}

void Save(const QString &name, qint32 value) {
    TRegistryInteger variable(name, 0);
    variable.Value = value;
}

// The bytes of a literal, NULs included.
template <std::size_t N> QByteArray Raw(const char (&text)[N]) {
    return QByteArray(text, qsizetype(N - 1));
}

QByteArray Ini(const QByteArray &body) {
    return "[General]\n" + body + "\n";
}

// Every byte value, NULs and line ends included, in an order no parser expects.
QByteArray BinaryGarbage() {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 167 + 13) % 256));
    return bytes;
}

} // namespace

class TestSettingsGarbage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void storedBytes_data();
    void storedBytes();
    void placementFromExtremes_data();
    void placementFromExtremes();
    void storeThatIsNoFile_data();
    void storeThatIsNoFile();

private:
    void plant(const QByteArray &contents) const;
    QString storeFile() const {
        return FSandbox->storeFile(TRegistryRoot::CurrentUser, Kestova, Vireon);
    }

    std::unique_ptr<TSettingsSandbox> FSandbox;
};

void TestSettingsGarbage::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be planted");
}

void TestSettingsGarbage::init() {
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("Vireon.exe"));
}

void TestSettingsGarbage::cleanup() {
    FSandbox.reset();
}

void TestSettingsGarbage::plant(const QByteArray &contents) const {
    QVERIFY(QDir().mkpath(QFileInfo(storeFile()).path()));
    QFile file(storeFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

void TestSettingsGarbage::storedBytes_data() {
    // Where the file's meaning is the parser's to decide (duplicates, broken syntax), any of the
    // integers stored there, or the default, will do.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<TValues>("left");
    QTest::addColumn<TValues>("top");

    const TValues left{LeftDefault};
    const TValues top{TopDefault};
    QTest::newRow("binary garbage") << BinaryGarbage() << left << top;
    QTest::newRow("garbage around good values")
        << Raw("\xff\xfe\x00junk\x01=\x02\n[General]\nFormLeft=300\n\x03\x04=\x05\n"
               "FormTop=-40\n\xc3\x28=\xa0\xa1\n")
        << TValues{300} << TValues{-40};
    QTest::newRow("good values around garbage")
        << BinaryGarbage() + Ini("FormLeft=300\nFormTop=-40") + BinaryGarbage()
        << TValues{300, LeftDefault} << TValues{-40, TopDefault};
    QTest::newRow("huge numbers") << Ini("FormLeft=99999999999999999999999999999999\n"
                                         "FormTop=-99999999999999999999999999999999")
                                  << left << top;
    QTest::newRow("just beyond 32 bits")
        << Ini("FormLeft=2147483648\nFormTop=-2147483649") << left << top;
    QTest::newRow("beyond 64 bits")
        << Ini("FormLeft=18446744073709551616\nFormTop=-9223372036854775809") << left << top;
    QTest::newRow("extremes of 32 bits")
        << Ini("FormLeft=2147483647\nFormTop=-2147483648") << TValues{Largest} << TValues{Smallest};
    QTest::newRow("negative") << Ini("FormLeft=-5\nFormTop=-0") << TValues{-5} << TValues{0};
    QTest::newRow("text") << Ini("FormLeft=abc\nFormTop=twelve") << left << top;
    QTest::newRow("numbers with more") << Ini("FormLeft=12abc\nFormTop=1e3") << left << top;
    QTest::newRow("fractions and hex") << Ini("FormLeft=12.0\nFormTop=0x10") << left << top;
    QTest::newRow("digits of other scripts")
        << Ini("FormLeft=\xd9\xa1\xd9\xa2\nFormTop=\xef\xbc\x91\xef\xbc\x92") << left << top;
    // Bytes that are no UTF-8 are the parser's to drop or to keep.
    QTest::newRow("invalid UTF-8") << Ini("FormLeft=\xff\xfe"
                                          "12\nFormTop=1\xc3")
                                   << TValues{LeftDefault, 12} << TValues{TopDefault, 1};
    QTest::newRow("NUL inside a number")
        << Ini(Raw("FormLeft=1\0002\nFormTop=\0")) << TValues{LeftDefault, 1, 12} << top;
    QTest::newRow("empty values") << Ini("FormLeft=\nFormTop") << left << top;
    QTest::newRow("a list") << Ini("FormLeft=1, 2\nFormTop=\"3\", \"4\"") << left << top;
    QTest::newRow("quoted numbers")
        << Ini("FormLeft=\"12\"\nFormTop=\"13") << TValues{12} << TValues{13, TopDefault};
    QTest::newRow("duplicate keys") << Ini("FormLeft=1\nFormLeft=2\nFormTop=x\nFormTop=3")
                                    << TValues{1, 2} << TValues{3, TopDefault};
    QTest::newRow("duplicate sections")
        << Ini("FormLeft=1\n[Other]\nFormLeft=9\n[General]\nFormLeft=3") << TValues{1, 3} << top;
    QTest::newRow("broken sections") << QByteArray("[General\nFormLeft=5\n[]\nFormTop=6\n]\n")
                                     << TValues{5, LeftDefault} << TValues{6, TopDefault};
    QTest::newRow("Windows line ends and a byte-order mark")
        << QByteArray("\xef\xbb\xbf[General]\r\nFormLeft=5\r\nFormTop=6\r\n")
        << TValues{5, LeftDefault} << TValues{6};
    QTest::newRow("typed values")
        << Ini("FormLeft=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nFormTop=@Rect(1 2 3 4)")
        << TValues{5, LeftDefault} << top;
    QTest::newRow("typed garbage") << Ini("FormLeft=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"
                                          "FormTop=@Variant(\\0\\0\\0\\xc\\x7f\\xff\\xff\\xff"
                                          "abc)")
                                   << left << top;
    QTest::newRow("invalid and byte-array values")
        << Ini("FormLeft=@Invalid()\nFormTop=@ByteArray(12)") << left << top;
    QTest::newRow("a line of a million digits")
        << Ini("FormLeft=" + QByteArray(1000000, '9') + "\nFormTop=8") << left << TValues{8};
    QTest::newRow("escaped key") << Ini("Form%4Ceft=5\nFormTop=6") << TValues{5, LeftDefault}
                                 << TValues{6};
}

void TestSettingsGarbage::storedBytes() {
    QFETCH(QByteArray, contents);
    QFETCH(TValues, left);
    QFETCH(TValues, top);
    plant(contents);

    {
        TRegistryInteger leftValue(Left, LeftDefault);
        TRegistryInteger topValue(Top, TopDefault);
        QVERIFY2(left.contains(leftValue.Value), qPrintable(QString::number(leftValue.Value)));
        QVERIFY2(top.contains(topValue.Value), qPrintable(QString::number(topValue.Value)));
        leftValue.Value = 42;
        topValue.Value = Smallest;
    }
    // The save leaves integers that load back, whatever else the file keeps.
    QCOMPARE(Load(Left, 0), 42);
    QCOMPARE(Load(Top, 0), Smallest);
    Save(Left, -43);
    QCOMPARE(Load(Left, 0), -43);
}

void TestSettingsGarbage::placementFromExtremes_data() {
    QTest::addColumn<qint32>("left");
    QTest::addColumn<qint32>("top");
    QTest::addColumn<qint32>("size"); // stored for width, height and both client sizes
    QTest::newRow("largest") << Largest << Largest << Largest;
    QTest::newRow("smallest") << Smallest << Smallest << Smallest;
    QTest::newRow("largest and smallest") << Largest << Smallest << -1;
    QTest::newRow("off every screen") << 1000000 << -1000000 << 0;
}

void TestSettingsGarbage::placementFromExtremes() {
    QFETCH(qint32, left);
    QFETCH(qint32, top);
    QFETCH(qint32, size);
    QByteArray body = "FormState=" + QByteArray::number(Largest);
    body += "\nFormLeft=" + QByteArray::number(left) + "\nFormTop=" + QByteArray::number(top);
    for (const char *name : {"FormWidth", "FormHeight", "FormClientWidth", "FormClientHeight"})
        body += '\n' + QByteArray(name) + '=' + QByteArray::number(size);
    plant(Ini(body));

    {
        QWidget window;
        window.resize(300, 200);
        TRegistryFormInfo info(&window);
        info.RestorePosition();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window is brought back onto a screen, and it stays a window of its own size.
        QCOMPARE(window.size(), QSize(300, 200));
    }
    // What was saved is the window as it ended up: integers, loaded back as they were written.
    const QStringList lines = FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Form\\w+=-?\\d+$"))).size(), 7);
    QCOMPARE(Load(QStringLiteral("FormState"), -1), 0);
    QCOMPARE(Load(QStringLiteral("FormClientWidth"), -1), 300);
}

void TestSettingsGarbage::storeThatIsNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a device") << "device";
    QTest::newRow("a link to a device") << "device link";
    QTest::newRow("a dangling symbolic link") << "dangling";
    QTest::newRow("a symbolic link loop") << "loop";
}

void TestSettingsGarbage::storeThatIsNoFile() {
    QFETCH(QString, kind);
    // Everything stays inside the sandbox: a save that went wrong must not replace anything
    // of the system's, so the device is a node of our own, not a link to /dev.
    const QString file = storeFile();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray path = QFile::encodeName(file);
    const QString device = file + QStringLiteral(".null");
    const QByteArray devicePath = QFile::encodeName(device);
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(file));
    } else if (kind.startsWith("device")) {
        // The null device's numbers; root may make such a node, and tests run as root in CI.
        if (::mknod(devicePath.constData(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        if (kind == "device")
            QVERIFY(QFile::rename(device, file));
        else
            QVERIFY(QFile::link(device, file));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(file + QStringLiteral(".nowhere"), file));
    } else {
        QVERIFY(QFile::link(file, file));
    }
    struct stat before {};
    QVERIFY(::lstat(path.constData(), &before) == 0);

    QCOMPARE(Load(Left, LeftDefault), LeftDefault);
    Save(Left, 5);
    QCOMPARE(Load(Left, LeftDefault), LeftDefault);

    // What stands there is left as it was, and so is what a link leads to.
    struct stat after {};
    QVERIFY(::lstat(path.constData(), &after) == 0);
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(after.st_ino, before.st_ino);
    if (kind == "device link") {
        QVERIFY(::lstat(devicePath.constData(), &after) == 0);
        QVERIFY(S_ISCHR(after.st_mode));
    }
}

QTEST_MAIN(TestSettingsGarbage)
#include "tst_settingsgarbage.moc"
