// vireon-render: the program's picture of range files, written to a file without a window.

#include "FileNameEncoding.h"
#include "RenderCommand.h"
#include "Version.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The renderer never shows a window: unless a platform is chosen, it needs no display, so
    // it runs the same from cron, over ssh and on a desktop, and starts faster.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A name the toolkit cannot keep would name another file: refused before anything is read.
    for (int i = 1; i < argc; ++i) {
        if (!NameSurvivesDecoding(argv[i])) {
            std::fprintf(stderr, "vireon-render: %s\n",
                         UndecodableNameMessage(argv[i]).toLocal8Bit().constData());
            return RenderBadFile;
        }
    }
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vireon-render"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(vireon::FileVersion));
    return RunRenderCommand(QCoreApplication::arguments());
}
