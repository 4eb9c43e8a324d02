#include "BenchEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

void PrepareBenchEnvironment(const QString &folder) {
    // Offscreen, unless a start-up on an X server is being measured (see StartupBench).
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("VIREON_BENCH_X11") ? "xcb" : "offscreen");
    const QDir dir(folder);
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
        const QString path = dir.filePath(QString::fromLatin1(name).toLower());
        dir.mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    // Qt accepts a runtime folder only when no one else may enter it.
    QFile::setPermissions(dir.filePath(QStringLiteral("xdg_runtime_dir")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void IsolateBenchSettings(const QString &folder) {
    const QDir dir(folder);
    const QString user = dir.filePath(QStringLiteral("settings-user"));
    const QString system = dir.filePath(QStringLiteral("settings-system"));
    dir.mkpath(user);
    dir.mkpath(system);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, user);
        QSettings::setPath(format, QSettings::SystemScope, system);
    }
}
