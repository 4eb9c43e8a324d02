#include "CommandLine.h"
#include "DesignFont.h"
#include "DesktopIdentity.h"
#include "DrawingThreads.h"
#include "RegistryVariables.h"
#include "SignalBridge.h"
#include "VireonForm.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

int Answer(const QString &text, FILE *stream, int status) {
    ReachParentConsole();
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

} // namespace

int main(int argc, char *argv[]) {
    // Answered before the toolkit starts, so they need no display.
    const TCommandLine commandLine = ParseCommandLine(ArgumentsAfterProgram(argc, argv));
    if (commandLine.Action == TCommandAction::Help)
        return Answer(HelpText(), stdout, 0);
    if (commandLine.Action == TCommandAction::Version)
        return Answer(VersionText(), stdout, 0);
    // A name the toolkit cannot keep would be shown and read as another file.
    if (const auto message = UnusableArgumentMessage(argc, argv))
        return Answer(*message + QLatin1Char('\n'), stderr, 1);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const auto message = NoDisplayMessage(environment))
        return Answer(*message + QLatin1Char('\n'), stderr, 1);

    TToolkitArguments toolkit(argc > 0 ? argv[0] : nullptr, environment);
    QApplication application(toolkit.Count(), toolkit.Values());
    ApplyDesktopIdentity();
    KeepDrawingOnItsThread();
    InstallDesignFont();
    // The settings key is chosen from the executable's own name, before any window exists.
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    TFormVireon form(commandLine.FileNames);
    CloseOnTerminationSignals(&form); // SIGTERM, SIGHUP, SIGINT close it as its Close button does
    form.show();
    return application.exec();
}
