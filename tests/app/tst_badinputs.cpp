// A catalogue of hostile inputs, each given to the window the way a user gives it (a drop, the
// command line, a file that changes between two reloads), with what the user then sees: the
// lines listed, the name skipped, or the exact text of the error box. After each of them the
// window must still answer: a good file dropped next is loaded and shown.

#include "BuildKind.h"
#include "FormFixture.h"
#include "PolarFileWriter.h"
#include "RawDataView.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Something done to the files between the first reload and the second.
using TChange = std::function<void()>;
Q_DECLARE_METATYPE(TChange)

namespace {

using Limits = std::numeric_limits<double>;

// How a row's names reach the window.
enum class TRoute {
    Drop,        // dropped on the plot page
    Arguments,   // given on the command line of a new window
    ChangeReload // dropped, then changed on disk, then reloaded by a drop-down list
};

// The file loaded before every drop, and the one dropped after each row.
constexpr double BeforeRange = 42.0;
constexpr double AfterRange = 77.0;
const QString BeforeLegend = QStringLiteral("Ranges from: 42.0 to 42.0 nm");
const QString BeforeFirstLine = QString::fromUtf8("000°  42.0  1.0");
const QString Placeholder = QStringLiteral("Drag and drop a file to process....");
const QString ZeroLegend = QStringLiteral("Ranges from: 0.0 to 0.0 nm");

// A name longer than one path component may be: folders of this many characters.
constexpr int FolderNameLength = 200;
// A file name that leaves room for the suffix QSaveFile adds while writing.
constexpr int MaxFileNameLength = 240;
constexpr qsizetype LongNameLength = 4000;

// Far more than the address space granted below, and sparse, so it takes no disk; past 2 GiB, so
// that its end is read at offsets beyond 32 bits.
constexpr qint64 HugeFileRecords = (qint64(3) << 30) / RecordBytes;
// Address space granted beyond what the test uses already.
constexpr qint64 MemoryHeadroom = qint64(256) << 20;
// A file with more lines than one copy takes.
constexpr qint64 WideFileBytes = qint64(200) << 20;
// Too little for the text of the longest selection that may be copied.
constexpr qint64 CopyHeadroom = qint64(16) << 20;

// printf's "%.1f", the reference for every number shown.
QString Printf1(double value) {
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return QString::fromLatin1(buffer, length);
}

QString Legend(double min, double max) {
    return QStringLiteral("Ranges from: ") + Printf1(min) + QStringLiteral(" to ") + Printf1(max) +
           QStringLiteral(" nm");
}

QString Line(int bearing, double range, double aux) {
    return QStringLiteral("%1").arg(bearing, 3, 10, QLatin1Char('0')) + QChar(0x00B0) +
           QStringLiteral("  ") + Printf1(range) + QStringLiteral("  ") + Printf1(aux);
}

TFileRecord WithRanges(std::initializer_list<std::pair<int, double>> ranges, double rest,
                       double firstAux = 0.0) {
    TFileRecord record = TTestFiles::uniform(rest);
    for (auto [bearing, value] : ranges)
        record.Ranges[std::size_t(bearing)] = value;
    record.AuxValues[0] = firstAux;
    return record;
}

QByteArray Bytes(const std::vector<TFileRecord> &records, qsizetype size) {
    QByteArray bytes = EncodePolarRecords(records);
    bytes.resize(size, '\x11');
    return bytes;
}

// Lowers a resource limit of this process for as long as it lives.
class TResourceLimit {
public:
    TResourceLimit(int resource, rlim_t soft)
        : FResource(resource) {
        if (::getrlimit(resource, &FSaved) != 0)
            qFatal("getrlimit");
        rlimit lowered = FSaved;
        lowered.rlim_cur = soft;
        if (::setrlimit(resource, &lowered) != 0)
            qFatal("setrlimit");
    }
    ~TResourceLimit() { restore(); }
    Q_DISABLE_COPY_MOVE(TResourceLimit)

    void restore() {
        if (FActive && ::setrlimit(FResource, &FSaved) != 0)
            qFatal("setrlimit");
        FActive = false;
    }

private:
    int FResource;
    rlimit FSaved{};
    bool FActive = true;
};

// The lowest file descriptor not in use: a limit of that many makes the next open fail.
rlim_t LowestFreeDescriptor() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        qFatal("cannot open /dev/null");
    ::close(fd);
    return rlim_t(fd);
}

// The address space this process uses now.
rlim_t AddressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/statm");
    const qint64 pages = statm.readLine().split(' ').value(0).toLongLong();
    return rlim_t(pages * ::sysconf(_SC_PAGESIZE));
}

// A sparse file of `size` bytes: all zero, and no disk taken.
QString SparseFile(const QString &path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

} // namespace

class TestBadInputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void catalogue_data();
    void catalogue();
    void fileLargerThanMemory();
    void copyingMoreThanMemoryHolds();

private:
    // Checks that the window answers: a good file dropped now is read and shown.
    void checkStillAnswering(TFormFixture &f);
    QString longName() const;

    QTemporaryDir FSettings;
    TTestFiles FFiles;
    QString FBefore;
    QString FAfter;
};

void TestBadInputs::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_badinputs"));
    FBefore = FFiles.write("before.bin", {TTestFiles::uniform(BeforeRange, 1)});
    FAfter = FFiles.write("after.bin", {TTestFiles::uniform(AfterRange, 2)});
}

QString TestBadInputs::longName() const {
    // One path component may hold 255 bytes at most, a whole path 4096: nested folders.
    QString folder = FFiles.dir();
    while (LongNameLength - folder.size() - 1 > MaxFileNameLength)
        folder += u'/' + QString(FolderNameLength, u'd');
    if (!QDir().mkpath(folder))
        qFatal("cannot make %s", qPrintable(folder));
    const qsizetype fileLength = LongNameLength - folder.size() - 1;
    const QString name = folder + u'/' + QString(fileLength - 4, u'n') + QStringLiteral(".bin");
    Q_ASSERT(name.size() == LongNameLength);
    if (!WriteBytesFile(name, EncodePolarRecords({TTestFiles::uniform(12, 3)})))
        qFatal("cannot write the long name");
    return name;
}

void TestBadInputs::catalogue_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<TRoute>("route");
    QTest::addColumn<TChange>("change"); // ChangeReload only
    QTest::addColumn<bool>("openLimit"); // no file can be opened during the reload
    QTest::addColumn<QString>("error");  // the text of the error box; empty: no box
    QTest::addColumn<int>("lines");      // what the Raw Data view then lists
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("legend"); // the first legend label and its hint
    QTest::addColumn<QString>("hint");

    const TTestFiles &files = FFiles;
    const TFileRecord ten = TTestFiles::uniform(10, 1);
    const auto add = [](const char *row, const QStringList &names, const QString &error, int lines,
                        const QString &firstLine, const QString &legend, const QString &hint) {
        QTest::newRow(row) << names << TRoute::Drop << TChange() << false << error << lines
                           << firstLine << legend << hint;
    };
    const auto listed = [&](const char *row, const QString &name, int lines,
                            const QString &firstLine, const QString &legend) {
        add(row, {name}, QString(), lines, firstLine, legend, name);
    };
    // Skipped: the record is all zero, the view keeps the file it showed, the hint says why.
    const QString notAFile = QStringLiteral(" (not a file)");
    const auto skipped = [&](const char *row, const QString &name, const QString &why) {
        add(row, {name}, QString(), 360, BeforeFirstLine, ZeroLegend, name + why);
    };
    // Failed: the view is emptied, the legend keeps the earlier reload's.
    const auto failed = [&](const char *row, const QString &name, const QString &error) {
        add(row, {name}, error, 0, QString(), BeforeLegend, FBefore);
    };

    // Sizes around a whole record.
    const QString shortFile = QStringLiteral("Read beyond end of file.");
    failed("0 bytes", files.writeBytes("0.bin", {}), shortFile);
    failed("1 byte", files.writeBytes("1.bin", Bytes({ten}, 1)), shortFile);
    failed("5759 bytes", files.writeBytes("5759.bin", Bytes({ten}, RecordBytes - 1)), shortFile);
    listed("5761 bytes", files.writeBytes("5761.bin", Bytes({ten}, RecordBytes + 1)), 360,
           Line(0, 10, 1), Legend(10, 10));
    listed("2*5760+1 bytes",
           files.writeBytes("11521.bin",
                            Bytes({ten, TTestFiles::uniform(20, 2)}, 2 * RecordBytes + 1)),
           720, Line(0, 10, 1), Legend(10, 20));

    // Values that arithmetic and printf treat specially.
    listed(
        "NaN among ranges",
        files.write("nan.bin", {WithRanges({{0, Limits::quiet_NaN()}}, 5, -Limits::quiet_NaN())}),
        360, QString::fromUtf8("000°  nan  -nan"), Legend(5, 5));
    listed("infinities among ranges",
           files.write("inf.bin", {WithRanges({{0, Limits::infinity()}, {1, -Limits::infinity()}},
                                              5, Limits::infinity())}),
           360, QString::fromUtf8("000°  inf  inf"), QStringLiteral("Ranges from: -inf to inf nm"));
    listed("+-1e308 among ranges",
           files.write("huge.bin", {WithRanges({{0, 1e308}, {1, -1e308}}, 5, -1e308)}), 360,
           Line(0, 1e308, -1e308), Legend(-1e308, 1e308));
    listed("smallest subnormal and -0.0 among ranges",
           files.write("tiny.bin", {WithRanges({{0, Limits::denorm_min()}, {1, -0.0}}, 3, -0.0)}),
           360, QString::fromUtf8("000°  0.0  -0.0"),
           QStringLiteral("Ranges from: -0.0 to 3.0 nm"));
    listed("all ranges negative", files.write("negative.bin", {TTestFiles::uniform(-4, -1)}), 360,
           Line(0, -4, -1), QStringLiteral("Ranges from: -4.0 to 0.0 nm"));

    // Names that are not regular files.
    QVERIFY(QDir(files.dir()).mkdir(QStringLiteral("folder.bin")));
    skipped("a folder", files.path("folder.bin"), notAFile);
    const QString fifo = files.path("fifo.bin");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    skipped("a FIFO", fifo, notAFile);
    skipped("a device", QStringLiteral("/dev/zero"), notAFile);
    const QString dangling = files.path("dangling.bin");
    QVERIFY(QFile::link(files.path("nowhere.bin"), dangling));
    skipped("a dangling symbolic link", dangling, QStringLiteral(" (not found)"));
    const QString link = files.path("link.bin");
    QVERIFY(QFile::link(files.write("target.bin", {TTestFiles::uniform(33, 4)}), link));
    listed("a symbolic link to a file", link, 360, Line(0, 33, 4), Legend(33, 33));

    // Files that cannot be opened.
    QTest::newRow("no file can be opened")
        << QStringList{files.write("limit.bin", {ten})} << TRoute::Drop << TChange() << true
        << QStringLiteral("I/O error 24.") << 360 << BeforeFirstLine << BeforeLegend << FBefore;
    if (::geteuid() != 0) {
        // Root opens every file; the row above covers it there.
        const QString locked = files.write("locked.bin", {ten});
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        add("no read permission", {locked}, QStringLiteral("File access denied."), 360,
            BeforeFirstLine, BeforeLegend, FBefore);
    }

    // Files that change between two reloads.
    const auto changed = [&](const char *row, const QString &name, const TChange &change,
                             const QString &error, int lines, const QString &firstLine,
                             const QString &legend, const QString &why = {}) {
        QTest::newRow(row) << QStringList{name} << TRoute::ChangeReload << change << false << error
                           << lines << firstLine << legend << name + why;
    };
    const std::vector<TFileRecord> two{ten, TTestFiles::uniform(20, 2)};
    const QString shrinks = files.write("shrinks.bin", two);
    changed(
        "truncated to one record", shrinks, [shrinks] { QFile::resize(shrinks, RecordBytes + 9); },
        QString(), 360, Line(0, 10, 1), Legend(10, 10));
    const QString emptied = files.write("emptied.bin", two);
    // The failed reload keeps the legend of the one before.
    changed(
        "truncated below one record", emptied, [emptied] { QFile::resize(emptied, 100); },
        shortFile, 0, QString(), Legend(10, 20));
    const QString grows = files.write("grows.bin", two);
    changed(
        "grown by a record", grows,
        [grows] {
            QFile file(grows);
            QVERIFY(file.open(QIODevice::Append));
            file.write(EncodePolarRecords({TTestFiles::uniform(500, 5)}));
        },
        QString(), 1080, Line(0, 10, 1), Legend(10, 500));
    const QString becomesFolder = files.write("becomes-folder.bin", two);
    changed(
        "replaced by a folder", becomesFolder,
        [becomesFolder] {
            QVERIFY(QFile::remove(becomesFolder));
            QVERIFY(QDir().mkdir(becomesFolder));
        },
        QString(), 720, Line(0, 10, 1), ZeroLegend, notAFile);

    // Names.
    listed("spaces", files.write(" name  with spaces .bin", {ten}), 360, Line(0, 10, 1),
           Legend(10, 10));
    listed("quotes", files.write("say \"hi\" it's.bin", {ten}), 360, Line(0, 10, 1),
           Legend(10, 10));
    listed("a delimiter", files.write("left|right.bin", {ten}), 360, Line(0, 10, 1),
           Legend(10, 10));
    listed("non-ASCII letters",
           files.write(QString::fromUtf8("Tromsø ærø Ñandú 北极 €.bin"), {ten}), 360,
           Line(0, 10, 1), Legend(10, 10));
    listed("control characters", files.write("tab\tline\nbreak\x01.bin", {ten}), 360,
           Line(0, 10, 1), Legend(10, 10));
    listed("4000 characters", longName(), 360, Line(0, 12, 3), Legend(12, 12));

    // The command line.
    QTest::newRow("arguments ending in an empty name")
        << QStringList{FBefore, QString()} << TRoute::Arguments << TChange() << false << QString()
        << 360 << BeforeFirstLine << BeforeLegend << FBefore;
    QTest::newRow("arguments of one empty name")
        << QStringList{QString()} << TRoute::Arguments << TChange() << false << QString() << 1
        << Placeholder << QStringLiteral("Blue: ") << QString();
    QTest::newRow("arguments starting with a short file")
        << QStringList{files.writeBytes("short-argument.bin", Bytes({ten}, 8)), FBefore}
        << TRoute::Arguments << TChange() << false << shortFile << 0 << QString()
        << QStringLiteral("Blue: ") << QString();
}

void TestBadInputs::catalogue() {
    QFETCH(QStringList, names);
    QFETCH(TRoute, route);
    QFETCH(TChange, change);
    QFETCH(bool, openLimit);
    QFETCH(QString, error);
    QFETCH(int, lines);
    QFETCH(QString, firstLine);
    QFETCH(QString, legend);
    QFETCH(QString, hint);

    std::unique_ptr<TFormFixture> f;
    QString box;
    if (route == TRoute::Arguments) {
        box = ErrorBoxOf([&] { f = std::make_unique<TFormFixture>(names); });
    } else {
        f = std::make_unique<TFormFixture>(QStringList{FBefore});
        QWidget *image = f->child("ImagePolarPlot");
        if (route == TRoute::ChangeReload) {
            QVERIFY(DropOn(image, names));
            change();
            box = ErrorBoxOf([&] { f->child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(1); });
        } else {
            std::unique_ptr<TResourceLimit> limit;
            if (openLimit)
                limit = std::make_unique<TResourceLimit>(RLIMIT_NOFILE, LowestFreeDescriptor());
            box = ErrorBoxOf([&] { QVERIFY(DropOn(image, names)); }, [&] { limit.reset(); });
        }
    }

    QCOMPARE(box, error);
    auto *memo = f->child<TRawDataView>("MemoRawData");
    QCOMPARE(memo->lineCount(), qsizetype(lines));
    QCOMPARE(memo->lineText(0), firstLine);
    QCOMPARE(f->text("LabelBlue"), legend);
    if (!hint.isEmpty())
        QCOMPARE(f->child("LabelBlue")->toolTip(), hint);
    if (route == TRoute::Arguments && names.size() == 2 && error.isEmpty()) {
        // The empty name is a name of its own, skipped, with the second legend slot.
        QCOMPARE(f->Form->PolarRecords().size(), size_t(2));
        QCOMPARE(f->text("LabelRed"), ZeroLegend);
    }
    checkStillAnswering(*f);
}

void TestBadInputs::checkStillAnswering(TFormFixture &f) {
    const QString box = ErrorBoxOf([&] { QVERIFY(DropOn(f.child("ImagePolarPlot"), {FAfter})); });
    QCOMPARE(box, QString());
    QCOMPARE(f.Form->FileListText(), FAfter);
    QCOMPARE(f.text("LabelBlue"), Legend(AfterRange, AfterRange));
    auto *memo = f.child<TRawDataView>("MemoRawData");
    QCOMPARE(memo->lineCount(), qsizetype(360));
    QCOMPARE(memo->lineText(359), Line(359, AfterRange, 2));
    QVERIFY(!f.child("LabelNote")->isVisible());
}

void TestBadInputs::fileLargerThanMemory() {
    if (AddressSanitizerBuild())
        QSKIP("AddressSanitizer reserves its memory as it goes, beyond any limit set here");
    const TFileRecord last = WithRanges({{90, 123.5}}, 55.0, 3.0);
    const QString huge = FFiles.writeSparse("larger-than-memory.bin", HugeFileRecords, last);
    TFormFixture f({FBefore});
    auto *memo = f.child<TRawDataView>("MemoRawData");

    // The reader keeps nothing of the file's size, and the view reads only what it shows.
    TResourceLimit limit(RLIMIT_AS, AddressSpaceInUse() + MemoryHeadroom);
    const QString box = ErrorBoxOf([&] { QVERIFY(DropOn(f.child("ImagePolarPlot"), {huge})); });
    const qsizetype lines = memo->lineCount();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    const QStringList end = memo->visibleLines();
    limit.restore();

    QCOMPARE(box, QString());
    QCOMPARE(lines, HugeFileRecords * BearingCount);
    QCOMPARE(memo->lineText(0), Line(0, 0, 0));
    QCOMPARE(memo->lineText(lines - BearingCount), Line(0, 55, 3));
    QCOMPARE(memo->lineText(lines - BearingCount + 90), Line(90, 123.5, 0));
    QCOMPARE(end.back(), Line(359, 55, 0));
    QCOMPARE(memo->lineText(lines - BearingCount - 1), Line(359, 0, 0));
    QCOMPARE(f.text("LabelBlue"), Legend(0, 123.5));
    checkStillAnswering(f);
}

void TestBadInputs::copyingMoreThanMemoryHolds() {
    if (AddressSanitizerBuild())
        QSKIP("AddressSanitizer stops at a failed allocation instead of throwing");
    const QString wide = SparseFile(FFiles.path("wide.bin"), WideFileBytes);
    TFormFixture f({wide});
    auto *memo = f.child<TRawDataView>("MemoRawData");
    const qsizetype lines = WideFileBytes / RecordBytes * BearingCount;
    QCOMPARE(memo->lineCount(), lines);
    memo->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    // All of it is more than one copy takes: the user is told how much was selected, and
    // the clipboard keeps what it held.
    QString box = ErrorBoxOf([&] {
        QTest::keySequence(memo, QKeySequence::SelectAll);
        QTest::keySequence(memo, QKeySequence::Copy);
    });
    QCOMPARE(box, CopyLimitMessage(lines, TRawDataView::copyLineLimit()) + u'.');
    QVERIFY(box.contains(QLocale().toString(lines)));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // The longest selection that may be copied, with too little memory for its text.
    memo->setSelection(0, TRawDataView::copyLineLimit() - 1);
    TResourceLimit limit(RLIMIT_AS, AddressSpaceInUse() + CopyHeadroom);
    box = ErrorBoxOf([&] { QTest::keySequence(memo, QKeySequence::Copy); });
    limit.restore();
    QCOMPARE(box, QStringLiteral("Out of memory."));

    // The view carries on: a smaller selection copies.
    memo->setSelection(0, 1);
    QTest::keySequence(memo, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), Line(0, 0, 0) + u'\n' + Line(1, 0, 0));
    checkStillAnswering(f);
}

QTEST_MAIN(TestBadInputs)
#include "tst_badinputs.moc"
