#pragma once

// What the command line asks for. Every argument names a range file, whatever it looks like,
// except exactly "--help", "--version" and a "--" after which every argument is a name. The
// toolkit never sees the arguments: its options reach it through its environment variables only.

#include <QByteArrayList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class TCommandAction { Run, Help, Version };

struct TCommandLine {
    TCommandAction Action = TCommandAction::Run;
    QStringList FileNames; // in argument order; meant only when Action is Run
};

// `arguments` are those after the program path. The first "--help" or "--version" before "--"
// decides the action.
TCommandLine ParseCommandLine(const QStringList &arguments);

// What follows is the system's side, one file per platform (CommandLine_posix.cpp,
// CommandLine_win.cpp).

// The arguments after the program path, as the user gave them: on POSIX systems `argv` decoded
// as the toolkit decodes names; on Windows the system's own UTF-16 command line (`argv` is that
// line in the ANSI code page, which loses every character beyond it), with "/?" before any "--"
// standing for "--help".
QStringList ArgumentsAfterProgram(int argc, const char *const *argv);

// Why an argument cannot be used as a name (see FileNameEncoding.h), or nothing when all can.
std::optional<QString> UnusableArgumentMessage(int argc, const char *const *argv);

// Where the program writes its answers on standard output and error when it was started from a
// console: on Windows a windowed program gets none of its own, so it writes to its parent's
// console when it has no other output. Nothing elsewhere.
void ReachParentConsole();

// The answers to "--help" and "--version", each ending in a newline.
QString HelpText();
QString VersionText();

// Why no window can be shown, as one line beginning "no display: ", or nothing when there is a
// display, or a platform chosen through QT_QPA_PLATFORM. Only systems whose windows need a
// display server ask: on Windows there is always a desktop, and this is always nothing.
std::optional<QString> NoDisplayMessage(const QProcessEnvironment &environment);

// The options the toolkit is started with besides the program name: none, unless only a Wayland
// display is there, where X11 (the toolkit's usual first choice) cannot work. None on Windows.
QByteArrayList ToolkitOptions(const QProcessEnvironment &environment);

// The command line the toolkit is started with: the program name and ToolkitOptions, never one of
// the user's arguments. The application object keeps pointers into it, so it must outlive that.
class TToolkitArguments {
public:
    TToolkitArguments(const char *program, const QProcessEnvironment &environment);
    Q_DISABLE_COPY_MOVE(TToolkitArguments)

    int &Count() { return FCount; }
    char **Values() { return FValues.data(); }

private:
    QByteArrayList FArguments;
    std::vector<char *> FValues; // pointers into FArguments, then a null
    int FCount = 0;
};
