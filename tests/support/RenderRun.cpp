/*
 * Runs the renderer as a child process with a runtime folder of its own, then gathers its exit
 * status and both output streams. It also reads back whole files.
 */
#include "RenderRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

QProcessEnvironment RenderEnvironment() {
    // Static, so every call shares one folder that lasts until the program exits. It is limited to
    // its owner because Qt warns about a runtime folder that others can open.
    static QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

TRenderRun RunRenderer(const QString &program, const QStringList &arguments, const QString &folder,
                       const QProcessEnvironment &environment) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // This also returns false when the program could not be started, so that case ends the test
    // program too.
    if (!process.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    // Both streams are read only once the process has ended.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray FileContents(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
