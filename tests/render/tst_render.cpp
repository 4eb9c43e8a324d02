// vireon-render as a script runs it: exit statuses, messages, and what it writes.

#include "DesignFont.h"
#include "Legend.h"
#include "PlotPicture.h"
#include "PolarFileReader.h"
#include "RangeExtent.h"
#include "ReceiverLikeRecords.h"
#include "RenderOptions.h"
#include "RenderRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers the set-up callback type with Qt's metatype system, so a QTest data column can hold
// it; TSetUp below is this same std::function type.
Q_DECLARE_METATYPE(std::function<void(const QString &)>)

namespace {

using TRun = TRenderRun;
// Used both to write site0.bin onward in initTestCase and to name those files again in the
// many-files row, so the two uses must agree.
constexpr int ManyFiles = 40;

// Runs the renderer in `folder` with `arguments`.
TRun Render(const QStringList &arguments, const QString &folder,
            const QProcessEnvironment &environment = RenderEnvironment()) {
    // VIREON_RENDER expands to the renderer's path as a string literal; every run gets its own
    // working folder and environment.
    return RunRenderer(QStringLiteral(VIREON_RENDER), arguments, folder, environment);
}

// The kind of what stands at `path`, links not followed: 'f' regular file, 'l' link, 'p' FIFO,
// 'd' folder, '-' nothing.
char KindAt(const QString &path) {
    struct stat info {};
    // lstat looks at a link itself, so a link to a FIFO gives 'l', not 'p'; any failure, not only
    // a missing path, gives '-'.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return '-';
    // Any other kind, such as a socket or a device, gives '?'.
    return S_ISREG(info.st_mode)    ? 'f'
           : S_ISLNK(info.st_mode)  ? 'l'
           : S_ISFIFO(info.st_mode) ? 'p'
           : S_ISDIR(info.st_mode)  ? 'd'
                                    : '?';
}

} // namespace

class TestRender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statuses_data();
    void statuses();
    void sameImageAsTheLibraryDraws_data();
    void sameImageAsTheLibraryDraws();
    void needsNoDisplay();
    void quietWhateverTheRuntimeFolder_data();
    void quietWhateverTheRuntimeFolder();
    void helpAndVersion();
    void optionNamesAreTheHelps();
    void outputThatMustNotBeWritten_data();
    void outputThatMustNotBeWritten();
    void theSystemsNamesAndLimits_data();
    void theSystemsNamesAndLimits();
    void maxRangeFixesTheScale_data();
    void maxRangeFixesTheScale();

private:
    // The input folder, written once in initTestCase and shared by every test; tests that need to
    // change what stands beside an input copy a.bin into a temporary folder of their own.
    TTestFiles FFiles;
};

void TestRender::initTestCase() {
    // a.bin holds two records and b.bin one; short.bin is 100 zero bytes, too short to read, and
    // gives the read error expected in statuses.
    FFiles.write(QStringLiteral("a.bin"), {TTestFiles::uniform(50), TTestFiles::uniform(120)});
    FFiles.write(QStringLiteral("b.bin"), {TTestFiles::uniform(200)});
    FFiles.writeBytes(QStringLiteral("short.bin"), QByteArray(100, '\0'));
    // More files than the legend has slots, each its own outline.
    TReceiverLikeRecords receiver;
    for (int i = 0; i < ManyFiles; ++i)
        FFiles.write(QStringLiteral("site%1.bin").arg(i), {receiver.next()});
}

void TestRender::statuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // a line that standard error must hold; "" for none
    QTest::addColumn<bool>("written");

    // Every row with status 2 is also checked for this line in statuses, whatever its own message
    // column holds.
    const QString usage = QStringLiteral("Try 'vireon-render --help' for more information.");
    // written true means that the run must replace the earlier picture that statuses plants.
    QTest::newRow("one file") << QStringList{"-o", "out.png", "a.bin"} << 0 << "" << true;
    QTest::newRow("svg, all options")
        << QStringList{"-o",          "out.svg",     "--size", "100",     "--blocking",
                       "10",          "--smoothing", "more",   "--units", "km",
                       "--no-legend", "a.bin",       "b.bin"}
        << 0 << "" << true;
    QTest::newRow("the readable scale")
        << QStringList{"-o", "out.png", "--rings", "fit", "--labels", "--bearings", "a.bin"} << 0
        << "" << true;
    QTest::newRow("largest size") << QStringList{"-o", "out.png", "--size", "8000", "a.bin"} << 0
                                  << "" << true;
    // Status 1 is a failure while working and status 2 a bad command line; in both cases the
    // earlier picture must survive unchanged.
    QTest::newRow("a missing file is an error: nothing published")
        << QStringList{"-o", "out.png", "a.bin", "gone.bin"} << 1
        << "vireon-render: gone.bin: no such file (--allow-missing draws it empty)" << false;
    QTest::newRow("a folder is an error too")
        << QStringList{"-o", "out.svg", "a.bin", "."} << 1
        << "vireon-render: .: not a regular file (--allow-missing draws it empty)" << false;
    // With --allow-missing, a missing input or a folder is still reported on standard error, but
    // the run succeeds and writes.
    QTest::newRow("--allow-missing: drawn empty, as in the window")
        << QStringList{"-o", "out.png", "--allow-missing", "a.bin", "gone.bin"} << 0
        << "vireon-render: gone.bin: no such file, drawn empty" << true;
    QTest::newRow("--allow-missing: a folder drawn empty")
        << QStringList{"-o", "out.png", "--allow-missing", ".", "a.bin"} << 0
        << "vireon-render: .: not a regular file, drawn empty" << true;

    QTest::newRow("bad file: the window's message with the name")
        << QStringList{"-o", "out.png", "a.bin", "short.bin"} << 1
        << "vireon-render: short.bin: Read beyond end of file." << false;
    // a.bin is a file, so nothing can be made at a.bin/out.png.
    QTest::newRow("bad output place") << QStringList{"-o", "a.bin/out.png", "a.bin"} << 1
                                      << "vireon-render: Cannot save" << false;

    QTest::newRow("no arguments") << QStringList{} << 2 << usage << false;
    QTest::newRow("no output") << QStringList{"a.bin"} << 2
                               << "vireon-render: no output file given (-o OUT.png or -o OUT.svg)"
                               << false;
    QTest::newRow("no file") << QStringList{"-o", "out.png"} << 2
                             << "vireon-render: no range file given" << false;
    QTest::newRow("unknown suffix")
        << QStringList{"-o", "out.jpg", "a.bin"} << 2
        << "vireon-render: Cannot save \"out.jpg\": the name must end in .png or .svg" << false;
    QTest::newRow("size too small")
        << QStringList{"-o", "out.png", "--size", "99", "a.bin"} << 2
        << "vireon-render: --size must be a whole number from 100 to 8000, not \"99\"" << false;
    // Only the end of the message is given, since statuses accepts any line that contains the
    // text.
    QTest::newRow("size too large")
        << QStringList{"-o", "out.png", "--size", "8001", "a.bin"} << 2 << "not \"8001\"" << false;
    QTest::newRow("size not a number")
        << QStringList{"-o", "out.png", "--size", "8e2", "a.bin"} << 2 << "not \"8e2\"" << false;
    QTest::newRow("blocking") << QStringList{"-o", "out.png", "--blocking", "2", "a.bin"} << 2
                              << "vireon-render: --blocking must be 1, 3, 5 or 10, not \"2\""
                              << false;
    QTest::newRow("smoothing")
        << QStringList{"-o", "out.png", "--smoothing", "Smoothed", "a.bin"} << 2
        << "vireon-render: --smoothing must be none, smoothed or more, not \"Smoothed\"" << false;
    QTest::newRow("units") << QStringList{"-o", "out.png", "--units", "mi", "a.bin"} << 2
                           << "vireon-render: --units must be nm or km, not \"mi\"" << false;
    QTest::newRow("rings") << QStringList{"-o", "out.png", "--rings", "round", "a.bin"} << 2
                           << "vireon-render: --rings must be design or fit, not \"round\""
                           << false;
    // --rings as the last argument is left without its value.
    QTest::newRow("rings without a kind")
        << QStringList{"-o", "out.png", "a.bin", "--rings"} << 2
        << "vireon-render: Missing value after '--rings'." << false;
    QTest::newRow("labels take no value")
        << QStringList{"-o", "out.png", "--labels=yes", "a.bin"} << 2
        << "vireon-render: Unexpected value after '--labels'." << false;
    QTest::newRow("unknown option") << QStringList{"-o", "out.png", "--colour", "a.bin"} << 2
                                    << "vireon-render: Unknown option 'colour'." << false;
    QTest::newRow("option without its value")
        << QStringList{"a.bin", "-o"} << 2 << "vireon-render: Missing value after '-o'." << false;
}

void TestRender::statuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, written);
    // Whatever the outcome, an earlier picture is replaced whole or not at all.
    const QString output =
        FFiles.path(arguments.contains(QStringLiteral("out.svg")) ? QStringLiteral("out.svg")
                                                                  : QStringLiteral("out.png"));
    // Planting known bytes shows whether the run wrote: a write replaces them, while a failed run
    // must leave them byte for byte.
    const QByteArray old("an earlier picture");
    FFiles.writeBytes(QFileInfo(output).fileName(), old);

    const TRun run = Render(arguments, FFiles.dir());
    QCOMPARE(run.Status, status);
    // SkipEmptyParts drops the empty piece after the final newline, so an empty message column
    // demands nothing at all on standard error.
    const QStringList lines = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (message.isEmpty())
        QVERIFY2(lines.isEmpty(), qPrintable(run.Err));
    else
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &line) { return line.contains(message); }),
                 qPrintable(run.Err));
    // Standard output stays empty in every row; only --help and --version print there.
    QVERIFY(run.Out.isEmpty());
    QCOMPARE(FileContents(output) != old, written);
    if (status == 2)
        QVERIFY2(lines.contains(QStringLiteral("Try 'vireon-render --help' for more information.")),
                 qPrintable(run.Err));
}

void TestRender::sameImageAsTheLibraryDraws_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("blocking");
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("legend");
    QTest::addColumn<bool>("scale"); // rings that fit, range labels and bearing marks
    QTest::addColumn<int>("files");  // a.bin and b.bin when 0
    QTest::newRow("defaults") << QStringList{} << 800 << 1 << 0 << "nm" << true << false << 0;
    // The blocking and smoothing columns hold list indexes, not option values: --blocking 1 is
    // index 0 and smoothed is index 1, while the defaults row uses blocking index 1.
    QTest::newRow("every choice") << QStringList{"--size",  "333",         "--blocking",
                                                 "1",       "--smoothing", "smoothed",
                                                 "--units", "km",          "--no-legend"}
                                  << 333 << 0 << 1 << "km" << false << false << 0;
    QTest::newRow("the readable scale")
        << QStringList{"--rings", "fit", "--labels", "--bearings", "--units", "km"} << 800 << 1 << 0
        << "km" << true << true << 0;
    QTest::newRow("many files") << QStringList{"--size", "500"} << 500 << 1 << 0 << "nm" << true
                                << false << ManyFiles;
}

void TestRender::sameImageAsTheLibraryDraws() {
    // The options pick the window's list items; the picture is the one the window's code makes.
    QFETCH(QStringList, options);
    QFETCH(int, side);
    QFETCH(int, blocking);
    QFETCH(int, smoothing);
    QFETCH(QString, units);
    QFETCH(bool, legend);
    QFETCH(bool, scale);
    QFETCH(int, files);
    // The many-files row replaces the two usual inputs with site0.bin onward, in order, so colour
    // slots are given out in the same order in both drawings.
    QStringList names{QStringLiteral("a.bin"), QStringLiteral("b.bin")};
    if (files > 0) {
        names.clear();
        for (int i = 0; i < files; ++i)
            names.append(QStringLiteral("site%1.bin").arg(i));
    }
    const TRun run = Render(QStringList{"-o", "same.png"} + options + names, FFiles.dir());
    QCOMPARE(run.Status, 0);

    // Builds the same scene in this process from the same files, so the renderer's PNG can be
    // compared pixel for pixel with what the library draws.
    TPlotScene scene;
    TRawListing listing;
    for (const QString &name : names) {
        scene.Records.emplace_back();
        ReadPolarFile(FFiles.path(name), scene.Records.back(), listing);
        scene.Records.back().FileName = name;
    }
    // Here the largest range comes from the records themselves, unlike maxRangeFixesTheScale,
    // which takes it from --max-range.
    scene.OverallMax = SetMaxRange(scene.Records);
    // The renderer draws the names in the window's typeface.
    InstallDesignFont();
    scene.Options.NameFont = DesignFont();
    scene.Options.SlotColours = LegendColours;
    scene.Options.BlockingIndex = blocking;
    scene.Options.SmoothingIndex = smoothing;
    scene.Units = units;
    scene.PlotSize = QSize(side, side);
    scene.ShowLegend = legend;
    // All three mark switches follow the one scale column, since the rows turn --rings fit,
    // --labels and --bearings on or off together; the labels also take the units.
    scene.Options.Marks = {scale, scale, scale, units};
    const QImage expected = RenderPictureImage(scene);
    // The saved PNG is converted to RGB32 first, because QImage equality also compares the format.
    QCOMPARE(QImage(FFiles.path(QStringLiteral("same.png"))).convertToFormat(QImage::Format_RGB32),
             expected);
    // The legend makes the picture taller than the square plot; without the legend it is no taller
    // than side.
    QCOMPARE(expected.height() > side, legend);
}

void TestRender::needsNoDisplay() {
    // No platform chosen and no display: the renderer picks the offscreen platform itself.
    QProcessEnvironment environment = RenderEnvironment();
    // Removing all three leaves the renderer no display to connect to, so success shows that it
    // chose a platform itself.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const TRun run = Render({"-o", "nodisplay.svg", "a.bin"}, FFiles.dir(), environment);
    QCOMPARE(run.Status, 0);
    // A polyline shows that an outline was drawn, not just an empty SVG.
    QVERIFY(FileContents(FFiles.path(QStringLiteral("nodisplay.svg"))).contains("<polyline"));
}

void TestRender::quietWhateverTheRuntimeFolder_data() {
    QTest::addColumn<QString>("runtime"); // XDG_RUNTIME_DIR; "-" for none
    QTest::addColumn<QString>("temp");    // TMPDIR, where Qt makes a folder in place of it
    QTest::newRow("no runtime folder: cron, ssh") << "-"
                                                  << "";
    // a.bin is a file, so no folder can be made under a TMPDIR below it.
    QTest::newRow("none, and none can be made: a read-only root") << "-"
                                                                  << "a.bin/no-such";
    QTest::newRow("one that is a file") << "a.bin"
                                        << "";
    QTest::newRow("one that is not there") << "no-such-folder"
                                           << "a.bin/no-such";
}

void TestRender::quietWhateverTheRuntimeFolder() {
    // A successful run prints nothing, whatever the session gives it.
    QFETCH(QString, runtime);
    QFETCH(QString, temp);
    QProcessEnvironment environment = RenderEnvironment();
    // Removed first, so that "-" rows run without a runtime folder whatever the test's own session
    // has.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime != QStringLiteral("-"))
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FFiles.path(runtime));
    if (!temp.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), FFiles.path(temp));
    const TRun run = Render({"-o", "quiet.png", "a.bin"}, FFiles.dir(), environment);
    QCOMPARE(run.Status, 0);
    // Comparing with an empty QString, rather than calling isEmpty, prints any stray warning in
    // the failure report.
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Out, QString());
    QVERIFY(!QImage(FFiles.path(QStringLiteral("quiet.png"))).isNull());
    // What it does not keep quiet about: a real fault is still told.
    const TRun missing = Render({"-o", "quiet.png", "gone.bin"}, FFiles.dir(), environment);
    QCOMPARE(missing.Status, 1);
    QCOMPARE(missing.Err,
             QStringLiteral("vireon-render: gone.bin: no such file (--allow-missing draws it "
                            "empty)\n"));
}

void TestRender::helpAndVersion() {
    const TRun help = Render({"--help"}, FFiles.dir());
    QCOMPARE(help.Status, 0);
    // "FILE…" holds a non-ASCII ellipsis, hence fromUtf8 below.
    for (const char *option :
         {"-o <file>", "--size <N>", "--blocking <degrees>", "--smoothing <mode>", "--units <unit>",
          "--no-legend", "--allow-missing", "--help", "--version", "FILE…"})
        QVERIFY2(help.Out.contains(QString::fromUtf8(option)), option);
    // Qt Svg is part of every Linux build, so the help offers both formats.
    QVERIFY(help.Out.contains(QStringLiteral("into a PNG or SVG file.")));
    QVERIFY(help.Out.contains(QStringLiteral("PNG or SVG by its suffix")));
    QVERIFY(help.Out.contains(QStringLiteral("(.png, .svg).")));
    const TRun version = Render({"--version"}, FFiles.dir());
    QCOMPARE(version.Status, 0);
    QCOMPARE(version.Out, QStringLiteral("vireon-render 2021.5.5.6\n"));
}

using TSetUp = std::function<void(const QString &folder)>;

void TestRender::optionNamesAreTheHelps() {
    // The list that the window's hints name is the one the command takes.
    const TRun help = Render({"--help"}, FFiles.dir());
    QSet<QString> helped;
    // Captures each long option name that follows the start of a line, whitespace or a comma, so
    // "--size <N>" yields "size" and hyphenated names such as "no-legend" stay whole.
    const QRegularExpression option(QStringLiteral("(?:^|\\s|,)--([a-z][a-z-]*)"));
    for (auto it = option.globalMatch(help.Out); it.hasNext();)
        helped.insert(it.next().captured(1));
    for (const char *own : {"help", "help-all", "version"}) // the toolkit's and the window's
        helped.remove(QString::fromLatin1(own));
    const QStringList names = RenderOptionNames();
    // As sets, order and repeats in the help do not matter, but a name missing on either side
    // fails.
    QCOMPARE(QSet<QString>(names.begin(), names.end()), helped);
}

void TestRender::outputThatMustNotBeWritten_data() {
    // What stands at the output's place (made in an empty folder holding a copy of a.bin), the
    // output named, the status, a line of the message, the kind left at the output's place.
    QTest::addColumn<TSetUp>("setUp");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::addColumn<char>("kindAfter");
    // fifo(name) returns a set-up step that makes a FIFO with that name in the folder;
    // link(target, name) likewise makes a symbolic link.
    const auto fifo = [](const QString &name) {
        return [name](const QString &folder) {
            QCOMPARE(::mkfifo(QFile::encodeName(folder + u'/' + name).constData(), 0644), 0);
        };
    };
    const auto link = [](const QString &target, const QString &name) {
        return [target, name](const QString &folder) {
            QVERIFY(QFile::link(target, folder + u'/' + name));
        };
    };
    const QString notAFile = QStringLiteral("it is not a regular file");
    const QString anInput = QStringLiteral("it is one of the files drawn");
    QTest::newRow("a FIFO") << TSetUp(fifo("x.png")) << "x.png" << notAFile << 'p';
    // Makes a FIFO "pipe" and points x.png at it by absolute path; the renderer must follow the
    // link to find the FIFO, while the output's place must still hold the link afterwards.
    QTest::newRow("a link to a FIFO") << TSetUp([fifo, link](const QString &folder) {
        fifo("pipe")(folder);
        link(folder + QStringLiteral("/pipe"), QStringLiteral("x.png"))(folder);
    }) << "x.png" << notAFile << 'l';
    QTest::newRow("a folder") << TSetUp([](const QString &folder) {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("x.svg")));
    }) << "x.svg" << notAFile << 'd';
    // Renames a.bin, so the only input left is f.png, which the test then also names as the
    // output.
    QTest::newRow("the input itself") << TSetUp([](const QString &folder) {
        QVERIFY(
            QFile::rename(folder + QStringLiteral("/a.bin"), folder + QStringLiteral("/f.png")));
    }) << "f.png" << anInput << 'f';
    // The relative target a.bin resolves inside the folder, so f.png leads to the input drawn.
    QTest::newRow("the input through a link")
        << TSetUp(link(QStringLiteral("a.bin"), QStringLiteral("f.png"))) << "f.png" << anInput
        << 'l';
    // A hard link gives one file two names, so comparing names cannot catch it; the place stays a
    // regular file, 'f'.
    QTest::newRow("the input through another hard link") << TSetUp([](const QString &folder) {
        QCOMPARE(::link(QFile::encodeName(folder + QStringLiteral("/a.bin")).constData(),
                        QFile::encodeName(folder + QStringLiteral("/f.png")).constData()),
                 0);
    }) << "f.png" << anInput << 'f';
}

void TestRender::outputThatMustNotBeWritten() {
    QFETCH(TSetUp, setUp);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(char, kindAfter);
    // A fresh folder for each row, since the set-ups make FIFOs, folders and links that would
    // disturb the shared one.
    QTemporaryDir folder;
    QVERIFY(QFile::copy(FFiles.path(QStringLiteral("a.bin")),
                        folder.filePath(QStringLiteral("a.bin"))));
    const QByteArray input = FileContents(folder.filePath(QStringLiteral("a.bin")));
    setUp(folder.path());
    // When the set-up renamed a.bin away, the output itself is the input drawn; otherwise a.bin is
    // drawn.
    const QString drawn =
        KindAt(folder.filePath(QStringLiteral("a.bin"))) == '-' ? output : QStringLiteral("a.bin");

    // The output is named by a relative path, resolved in the folder where the run works.
    const TRun run = Render({QStringLiteral("-o"), output, drawn}, folder.path());
    QCOMPARE(run.Status, 1);
    QVERIFY2(run.Err.contains(
                 QStringLiteral("vireon-render: Cannot save \"%1\": %2.").arg(output, message)),
             qPrintable(run.Err));
    QCOMPARE(KindAt(folder.filePath(output)), kindAfter);
    // Where the output is the input, by rename or by a symbolic or hard link, its bytes must be
    // unchanged; the FIFO and folder rows have no contents to compare.
    if (drawn == output || message.contains(QStringLiteral("one of the files")))
        QCOMPARE(FileContents(folder.filePath(output)), input);
    // Nothing else was made beside it.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size() <= 3);
}

void TestRender::theSystemsNamesAndLimits_data() {
    QTest::addColumn<QString>("command"); // for sh, in the files' folder; $0 is the renderer
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // printf's octal escape puts byte 0xFF into the name, which is not valid UTF-8; the message
    // must show it escaped as in the shown column, and the shell removes the file and returns the
    // renderer's status.
    QTest::newRow("an input")
        << R"sh(bad=$(printf 'bad\377name.bin'); cp a.bin "$bad"; "$0" -o utf.png "$bad"; status=$?; rm -f "$bad"; exit $status)sh"
        << "bad\\xffname.bin" << 1 << "not valid in the system's encoding";
    QTest::newRow("the output")
        << R"sh(out=$(printf 'o\377ut.png'); "$0" -o "$out" a.bin; status=$?; rm -f "$out"; exit $status)sh"
        << "o\\xffut.png" << 1 << "not valid in the system's encoding";
    // ulimit -f caps the size of files the renderer may write; exec makes the renderer the shell's
    // own process, so its status comes back directly.
    QTest::newRow("a file-size limit")
        << R"sh(cp a.bin old.png && ulimit -f 4 && exec "$0" -o old.png --size 800 a.bin)sh"
        << "old.png" << 1 << "File too large";
}

void TestRender::theSystemsNamesAndLimits() {
    QFETCH(QString, command);
    QFETCH(QString, shown);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(QFile::copy(FFiles.path(QStringLiteral("a.bin")),
                        folder.filePath(QStringLiteral("a.bin"))));
    const QByteArray input = FileContents(folder.filePath(QStringLiteral("a.bin")));
    // After -c and the script, the next argument becomes the script's $0, here the renderer's
    // path.
    const TRun run =
        RunRenderer(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), command, QStringLiteral(VIREON_RENDER)}, folder.path());
    // Killed by the limit's signal would be a crash (-1, or 153 from sh); the limit is an error
    // like a full disk.
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(shown) && run.Err.contains(message), qPrintable(run.Err));
    // No picture was written, under another name or in part: every PNG there is the copy of
    // the input the command made (a name that cannot be opened shows as empty).
    const QStringList after = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString &name : after)
        QVERIFY2(FileContents(folder.filePath(name)) == input, qPrintable(name));
}

void TestRender::maxRangeFixesTheScale_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The first two rows draw different sets of files against the same fixed 300, so the scale no
    // longer follows the files.
    QTest::newRow("larger than the files") << QStringList{"a.bin", "b.bin"} << "300" << 0 << "";
    QTest::newRow("another set, the same scale") << QStringList{"a.bin"} << "300" << 0 << "";
    QTest::newRow("smaller: outlines run off") << QStringList{"b.bin"} << "75.5" << 0 << "";
    const QString bad = QStringLiteral("vireon-render: --max-range must be a positive number, "
                                       "not \"%1\"");
    QTest::newRow("zero") << QStringList{"a.bin"} << "0" << 2 << bad.arg("0");
    QTest::newRow("negative") << QStringList{"a.bin"} << "-100" << 2 << bad.arg("-100");
    QTest::newRow("not a number") << QStringList{"a.bin"} << "far" << 2 << bad.arg("far");
    // "inf" would parse as a double, yet it is refused with the same message as the words that do
    // not parse.
    QTest::newRow("infinite") << QStringList{"a.bin"} << "inf" << 2 << bad.arg("inf");
}

void TestRender::maxRangeFixesTheScale() {
    QFETCH(QStringList, files);
    QFETCH(QString, range);
    QFETCH(int, status);
    QFETCH(QString, message);
    const TRun run =
        Render(QStringList{"-o", "fixed.png", "--max-range", range} + files, FFiles.dir());
    QCOMPARE(run.Status, status);
    if (status != 0) {
        QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
        return;
    }
    // The window's drawing with that range as the largest; the legend keeps the files' extents.
    TPlotScene scene;
    TRawListing listing;
    for (const QString &name : files) {
        scene.Records.emplace_back();
        ReadPolarFile(FFiles.path(name), scene.Records.back(), listing);
        scene.Records.back().FileName = name;
    }
    // The scale comes from the option instead of SetMaxRange, while the records still come from
    // the files.
    scene.OverallMax = range.toDouble();
    InstallDesignFont();
    scene.Options.NameFont = DesignFont();
    scene.Options.SlotColours = LegendColours;
    scene.Units = QStringLiteral("nm");
    scene.PlotSize = QSize(800, 800);
    // Only the units are set among the marks, so the rings, labels and bearings keep their
    // defaults, as in a run without those options.
    scene.Options.Marks.Units = scene.Units;
    const QImage picture =
        QImage(FFiles.path(QStringLiteral("fixed.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture, RenderPictureImage(scene));
    // The design's 100 ring stands where that range puts it, whatever the files hold (and off
    // the plot for a range below 100 / 0.9).
    const int radius = int(800 * 0.45 / range.toDouble() * 100.0);
    if (radius < 400)
        QCOMPARE(picture.pixelColor(400, 400 - radius), QColor(128, 255, 128));
}

// A full application object, unlike the other tests, since this test draws pictures and installs a
// font in its own process.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
