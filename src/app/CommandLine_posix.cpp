/*
 * POSIX side of the command line: arguments are decoded from the local 8-bit encoding and checked
 * against the toolkit's decoding, while the display checks only ask whether environment variables
 * are non-empty. Standard output and error are left as they are.
 */
#include "CommandLine.h"

#include "FileNameEncoding.h"

namespace {

// A variable that is set to an empty string counts as unset.
bool IsSet(const QProcessEnvironment &environment, const char *name) {
    return !environment.value(QString::fromLatin1(name)).isEmpty();
}

} // namespace

QStringList ArgumentsAfterProgram(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<QString> UnusableArgumentMessage(int argc, const char *const *argv) {
    // Index 0 is the program path and is skipped. Only the first argument that fails is reported.
    for (int i = 1; i < argc; ++i) {
        if (!NameSurvivesDecoding(argv[i]))
            return UndecodableNameMessage(argv[i]);
    }
    return std::nullopt;
}

void ReachParentConsole() {
    // Standard output and error are the terminal's, or wherever they were sent.
}

std::optional<QString> NoDisplayMessage(const QProcessEnvironment &environment) {
    // A platform named through QT_QPA_PLATFORM is not second-guessed, even when neither display
    // variable is set.
    if (IsSet(environment, "QT_QPA_PLATFORM") || IsSet(environment, "DISPLAY") ||
        IsSet(environment, "WAYLAND_DISPLAY"))
        return std::nullopt;
    return QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no "
                          "screen to show the window on");
}

QByteArrayList ToolkitOptions(const QProcessEnvironment &environment) {
    // Wayland is forced only when it is the sole display. If both DISPLAY and WAYLAND_DISPLAY are
    // set, no option is passed.
    if (!IsSet(environment, "QT_QPA_PLATFORM") && !IsSet(environment, "DISPLAY") &&
        IsSet(environment, "WAYLAND_DISPLAY"))
        return {QByteArrayLiteral("-platform"), QByteArrayLiteral("wayland")};
    return {};
}
