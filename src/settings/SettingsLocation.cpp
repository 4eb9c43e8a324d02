/*
 * Works out where the program's settings live from the executable's file name, and opens that key.
 * InitRegistryVariables has to run first: it sets the three globals that SettingsKeyPath() and the
 * callers of OpenSettingsKey read. Until then the globals hold the per-user defaults and an empty
 * base name. HomelessStore reads the environment each time it is called.
 */
#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString MakerSegment = QString::fromLatin1(DefaultMakerSegment);
TRegistryRoot SettingsRoot = TRegistryRoot::CurrentUser;
QString ExecutableBaseName;

namespace {
// The name is compared in upper case, so "morvelin.exe" and "Morvelin.Exe" both match. Off
// Windows, the bare name also counts: "morvelin" becomes "MORVELIN", which equals the complete
// base name of the machine name.
bool IsMachineExecutable(const QString &fileName) {
    const QString upper = fileName.toUpper();
    const QString machineName = QString::fromLatin1(MachineExecutableName);
    if (upper == machineName)
        return true;
#ifdef Q_OS_WIN
    return false;
#else
    return upper == QFileInfo(machineName).completeBaseName();
#endif
}
} // namespace

bool HomelessStore(const QString &storeFile) {
    // As the toolkit finds the per-user folder: XDG_CONFIG_HOME if it is absolute, else
    // HOME's ".config", and with no HOME the file system's root stands in for it.
    if (!qEnvironmentVariableIsEmpty("HOME") ||
        QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        return false;
    // cleanPath collapses doubled and dot segments first. Where the root is "/", the prefix is
    // "/.config/", so "/.config/x/y.conf" is a match and "/home/.config/y.conf" is not.
    return QDir::cleanPath(storeFile).startsWith(QDir::rootPath() + QStringLiteral(".config/"));
}

void InitRegistryVariables(const QString &executableFileName) {
    // This runs before any store is opened, so every QSettings object made afterwards already uses
    // the corrected per-user folder.
    IgnoreRelativeConfigHome();
    const QFileInfo info(executableFileName);
    const QString fileName = info.fileName();
    const bool machine = IsMachineExecutable(fileName);
    // The maker segment and the hive come from the same test, so the machine-wide hive is always
    // paired with the machine maker segment.
    MakerSegment = QString::fromLatin1(machine ? MachineMakerSegment : DefaultMakerSegment);
    SettingsRoot = machine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
    // Only the last extension goes: "morvelin.exe.bak" keeps its settings as "morvelin.exe".
    ExecutableBaseName = info.completeBaseName();
}

QString SettingsKeyPath(const QString &maker, const QString &application) {
    // For example, maker "M" and application "app" give "\Software\M\app", with a leading
    // backslash.
    return QStringLiteral("\\Software\\") + maker + u'\\' + application;
}

QString SettingsKeyPath() {
    return SettingsKeyPath(MakerSegment, ExecutableBaseName);
}

QSettings::Scope SettingsScope(TRegistryRoot root) {
    return root == TRegistryRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
}

std::unique_ptr<QSettings> OpenSettingsKey(TRegistryRoot root, const QString &maker,
                                           const QString &application) {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, SettingsScope(root), maker,
                                                application);
    settings->setFallbacksEnabled(false);
    return settings;
}
