#include "CommandLine.h"

#include "Version.h"

namespace {

const QString HelpOption = QStringLiteral("--help");
const QString VersionOption = QStringLiteral("--version");
const QString EndOfOptions = QStringLiteral("--");

const char Usage[] = "Usage: vireon [FILE...]\n"
                     "Shows range files as a polar plot of range by bearing.\n"
                     "\n"
                     "Every argument names a range file, except these:\n"
                     "  --help     Show this help and exit.\n"
                     "  --version  Show the version and exit.\n"
                     "  --         End of options: every argument after it is a file name.\n";

bool IsSet(const QProcessEnvironment &environment, const char *name) {
    return !environment.value(QString::fromLatin1(name)).isEmpty();
}

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments) {
    TCommandLine commandLine;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == EndOfOptions) {
            options = false;
        } else if (options && argument == HelpOption) {
            if (commandLine.Action == TCommandAction::Run)
                commandLine.Action = TCommandAction::Help;
        } else if (options && argument == VersionOption) {
            if (commandLine.Action == TCommandAction::Run)
                commandLine.Action = TCommandAction::Version;
        } else {
            commandLine.FileNames.append(argument);
        }
    }
    return commandLine;
}

QStringList ArgumentsAfterProgram(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString HelpText() {
    return QString::fromLatin1(Usage);
}

QString VersionText() {
    return QStringLiteral("vireon ") + QString::fromLatin1(vireon::FileVersion) + QLatin1Char('\n');
}

std::optional<QString> NoDisplayMessage(const QProcessEnvironment &environment) {
    if (IsSet(environment, "QT_QPA_PLATFORM") || IsSet(environment, "DISPLAY") ||
        IsSet(environment, "WAYLAND_DISPLAY"))
        return std::nullopt;
    return QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no "
                          "screen to show the window on");
}

QByteArrayList ToolkitOptions(const QProcessEnvironment &environment) {
    if (!IsSet(environment, "QT_QPA_PLATFORM") && !IsSet(environment, "DISPLAY") &&
        IsSet(environment, "WAYLAND_DISPLAY"))
        return {QByteArrayLiteral("-platform"), QByteArrayLiteral("wayland")};
    return {};
}

TToolkitArguments::TToolkitArguments(const char *program, const QProcessEnvironment &environment)
    : FArguments{QByteArray(program ? program : "vireon")} {
    FArguments += ToolkitOptions(environment);
    for (QByteArray &argument : FArguments)
        FValues.push_back(argument.data());
    FCount = int(FValues.size());
    FValues.push_back(nullptr);
}
