/*
 * Tests the start-up command-line layer: splitting arguments into an action and file names,
 * decoding argv through the local 8-bit encoding, the version and help texts, deciding from
 * environment variables whether a display exists and which toolkit options to add, the argv built
 * for the toolkit, and the hint shown for a skipped name. The parsing rows fix the rules: only the
 * exact "--help" and "--version" are options, the first one found decides the action, options are
 * removed from the names, and the first "--" turns everything after it into names. The three slots
 * that need a Unix-style environment are skipped on Windows.
 */
#include "CommandLine.h"
#include "NameHint.h"

#include <QTest>

Q_DECLARE_METATYPE(TCommandAction)
Q_DECLARE_METATYPE(TNameState)

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void localArguments();
    void answers();
    void display_data();
    void display();
    void toolkitArguments();
    void nameHints_data();
    void nameHints();
};

// Each row gives the raw arguments after the program name, the action expected and the file names
// left in their original order.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TCommandAction>("action");
    QTest::addColumn<QStringList>("names");
    const auto run = TCommandAction::Run;
    QTest::newRow("nothing") << QStringList() << run << QStringList();
    QTest::newRow("names in order")
        << QStringList{"b.bin", "a.bin"} << run << QStringList{"b.bin", "a.bin"};
    // What the toolkit would take for its own options are file names here.
    const QStringList toolkitLike{"-reverse", "-style",       "fusion",       "-platform",
                                  "x",        "-widgetcount", "--platform=x", "-qwindowgeometry",
                                  "1x1"};
    // Toolkit options are never consumed here, so "-style" and its value "fusion" both stay as two
    // separate file names.
    QTest::newRow("toolkit options are names") << toolkitLike << run << toolkitLike;
    QTest::newRow("near misses are names")
        << QStringList{"--Help", "-help", "-h", "--version=1", "--help ", "---", "-", ""} << run
        << QStringList{"--Help", "-help", "-h", "--version=1", "--help ", "---", "-", ""};
    QTest::newRow("help") << QStringList{"a.bin", "--help"} << TCommandAction::Help
                          << QStringList{"a.bin"};
    QTest::newRow("version") << QStringList{"--version", "a.bin"} << TCommandAction::Version
                             << QStringList{"a.bin"};
    // Both options are removed from the names even though only the first, "--version", sets the
    // action.
    QTest::newRow("the first one decides")
        << QStringList{"--version", "--help"} << TCommandAction::Version << QStringList();
    // Only the first "--" is consumed; the trailing "--" is kept as an ordinary name.
    QTest::newRow("after the end of options all are names")
        << QStringList{"a.bin", "--", "--help", "--version", "--"} << run
        << QStringList{"a.bin", "--help", "--version", "--"};
    QTest::newRow("an option before the end still counts")
        << QStringList{"--help", "--", "--version"} << TCommandAction::Help
        << QStringList{"--version"};
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(TCommandAction, action);
    QFETCH(QStringList, names);
    const TCommandLine commandLine = ParseCommandLine(arguments);
    QCOMPARE(commandLine.Action, action);
    QCOMPARE(commandLine.FileNames, names);
}

// Arguments are decoded with the local 8-bit encoding, and argv[0] is always dropped: argc 3 gives
// two names, while argc 1 or 0 gives none, so argc and not the null entry bounds the reading.
void TestCommandLine::localArguments() {
#ifdef Q_OS_WIN
    QSKIP("Windows: arguments from the UTF-16 command line and always a desktop "
          "(tst_windowsplatform)");
#endif
    const QByteArray name = QString::fromUtf8("Reichweite ü.bin").toLocal8Bit();
    const char *argv[] = {"/usr/bin/vireon", "-reverse", name.constData(), nullptr};
    QCOMPARE(ArgumentsAfterProgram(3, argv),
             (QStringList{"-reverse", QString::fromLocal8Bit(name)}));
    QCOMPARE(ArgumentsAfterProgram(1, argv), QStringList());
    QCOMPARE(ArgumentsAfterProgram(0, argv), QStringList());
}

void TestCommandLine::answers() {
    QCOMPARE(VersionText(), QStringLiteral("vireon 2021.5.5.6\n"));
    const QString help = HelpText();
    QVERIFY(help.startsWith(QStringLiteral("Usage: vireon [FILE...]\n")));
    QVERIFY(help.endsWith(QLatin1Char('\n')));
    for (const char *option : {"  --help ", "  --version ", "  -- "})
        QVERIFY2(help.contains(QLatin1StringView(option)), option);
}

// The rows show options are added in one case only: Wayland is set, DISPLAY is not, and no
// platform is chosen through QT_QPA_PLATFORM. An empty value counts as unset, so the all-empty row
// finds no display.
void TestCommandLine::display_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("nothing") << QStringList() << false << QStringList();
    QTest::newRow("empty values count as unset")
        << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="} << false
        << QStringList();
    QTest::newRow("X11") << QStringList{"DISPLAY=:0"} << true << QStringList();
    QTest::newRow("Wayland only") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true
                                  << QStringList{"-platform", "wayland"};
    QTest::newRow("both: the toolkit chooses")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << true << QStringList();
    QTest::newRow("a platform chosen")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << true << QStringList();
    QTest::newRow("a platform chosen beside Wayland")
        << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << true << QStringList();
}

void TestCommandLine::display() {
#ifdef Q_OS_WIN
    QSKIP("Windows: arguments from the UTF-16 command line and always a desktop "
          "(tst_windowsplatform)");
#endif
    QFETCH(QStringList, variables);
    QFETCH(bool, shows);
    QFETCH(QStringList, options);
    QProcessEnvironment environment;
    // section() splits at the first '=', so "DISPLAY=" becomes DISPLAY with an empty value.
    for (const QString &variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    const std::optional<QString> message = NoDisplayMessage(environment);
    // A message is returned exactly when there is no display, and it is a single line starting "no
    // display: ".
    QCOMPARE(!message.has_value(), shows);
    if (message) {
        QVERIFY(message->startsWith(QStringLiteral("no display: ")));
        QVERIFY(!message->contains(QLatin1Char('\n')));
    }
    QStringList got;
    for (const QByteArray &option : ToolkitOptions(environment))
        got.append(QString::fromLatin1(option));
    QCOMPARE(got, options);
}

void TestCommandLine::toolkitArguments() {
#ifdef Q_OS_WIN
    QSKIP("Windows: arguments from the UTF-16 command line and always a desktop "
          "(tst_windowsplatform)");
#endif
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    // With only WAYLAND_DISPLAY set, the program path plus "-platform" and "wayland" give a count
    // of 3, and Values() ends in a null entry at index Count() in the way argv does.
    TToolkitArguments toolkit("/opt/vireon", environment);
    QCOMPARE(toolkit.Count(), 3);
    QCOMPARE(QByteArray(toolkit.Values()[0]), QByteArray("/opt/vireon"));
    QCOMPARE(QByteArray(toolkit.Values()[2]), QByteArray("wayland"));
    QCOMPARE(toolkit.Values()[3], nullptr);
    // A null program path falls back to the name "vireon", with no toolkit options added.
    TToolkitArguments bare(nullptr, QProcessEnvironment());
    QCOMPARE(bare.Count(), 1);
    QCOMPARE(QByteArray(bare.Values()[0]), QByteArray("vireon"));
}

// The renderer suffix is added only to a name that is exactly a renderer option, or that option
// followed by "=value", when it was skipped. The one-dash form, a longer word, a bare value and
// the window's own "--help" get the plain hint. A regular file gets its name alone, because it is
// read.
void TestCommandLine::nameHints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<TNameState>("state");
    QTest::addColumn<QString>("hint");
    const QString render = QStringLiteral(" (a vireon-render option)");
    QTest::newRow("a renderer option")
        << "--record" << TNameState::Missing << "--record (not found)" + render;
    QTest::newRow("with its value")
        << "--size=400" << TNameState::Missing << "--size=400 (not found)" + render;
    QTest::newRow("a folder of that name")
        << "--no-legend" << TNameState::NotAFile << "--no-legend (not a file)" + render;
    QTest::newRow("a file of that name is read") << "--record" << TNameState::Regular << "--record";
    QTest::newRow("its value") << "5" << TNameState::Missing << "5 (not found)";
    QTest::newRow("no option") << "--recorded" << TNameState::Missing << "--recorded (not found)";
    QTest::newRow("one dash") << "-record" << TNameState::Missing << "-record (not found)";
    QTest::newRow("the window's own") << "--help" << TNameState::Missing << "--help (not found)";
}

void TestCommandLine::nameHints() {
    // `vireon --record 5 day.bin` takes every argument for a file, as it should, and the hint of
    // a skipped name says when it is the renderer's option.
    QFETCH(QString, name);
    QFETCH(TNameState, state);
    // QTEST compares against the "hint" column directly, so that column needs no QFETCH.
    QTEST(NameHint(name, state), "hint");
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
