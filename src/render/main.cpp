// vireon-render: the program's picture of range files, written to a file without a window.

#include "CommandLine.h"
#include "RenderCommand.h"
#include "Version.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

QtMessageHandler QtHandler = nullptr;

// As the application starts, Qt looks for the session's runtime folder, and says so on standard
// error when there is none (cron, ssh without a login session), when it cannot make one (a
// read-only root) or when it is not private. The renderer keeps nothing there: a script's
// successful run stays silent.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext &context,
                             const QString &message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1StringView("QStandardPaths: ")) &&
        message.contains(QLatin1StringView("runtime"), Qt::CaseInsensitive))
        return;
    QtHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[]) {
    // The renderer never shows a window: unless a platform is chosen, it needs no display, so
    // it runs the same from cron, over ssh and on a desktop, and starts faster.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A name the toolkit cannot keep would name another file: refused before anything is read.
    if (const auto message = UnusableArgumentMessage(argc, argv)) {
        std::fprintf(stderr, "vireon-render: %s\n", message->toLocal8Bit().constData());
        return RenderBadFile;
    }
    QtHandler = qInstallMessageHandler(QuietAboutRuntimeFolder);
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vireon-render"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(vireon::FileVersion));
    return RunRenderCommand(QCoreApplication::arguments());
}
