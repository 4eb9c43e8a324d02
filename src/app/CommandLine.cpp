/*
 * Splits the argument list into file names and one action, and supplies the help and version
 * texts; TToolkitArguments builds a null-terminated, argv-style array from the program name and
 * the toolkit options drawn from the environment.
 */
#include "CommandLine.h"

#include "ProgramVersion.h"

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

} // namespace

TCommandLine ParseCommandLine(const QStringList &arguments) {
    TCommandLine commandLine;
    bool options = true;
    for (const QString &argument : arguments) {
        // After "--" every argument, even "--help", is a file name; before it, unknown arguments
        // such as "-x" are file names as well.
        if (options && argument == EndOfOptions) {
            options = false;
        } else if (options && argument == HelpOption) {
            // Only the first of --help and --version counts: "--version --help" shows the version.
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

QString HelpText() {
    return QString::fromLatin1(Usage);
}

QString VersionText() {
    // The version the caption shows, read where the caption reads it.
    return QStringLiteral("vireon ") + ProgramFileVersion() + QLatin1Char('\n');
}

TToolkitArguments::TToolkitArguments(const char *program, const QProcessEnvironment &environment)
    : FArguments{QByteArray(program ? program : "vireon")} {
    FArguments += ToolkitOptions(environment);
    // FArguments is complete before the pointers are taken, so no later append can move the bytes
    // they point into.
    for (QByteArray &argument : FArguments)
        FValues.push_back(argument.data());
    // The count leaves out the trailing null, as argc does.
    FCount = int(FValues.size());
    FValues.push_back(nullptr);
}
