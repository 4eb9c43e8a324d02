#include "SettingsLocation.h"

#include <QFileInfo>

QString MakerSegment = QString::fromLatin1(DefaultMakerSegment);
TRegistryRoot SettingsRoot = TRegistryRoot::CurrentUser;
QString ExecutableBaseName;

namespace {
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

void InitRegistryVariables(const QString &executableFileName) {
    const QFileInfo info(executableFileName);
    const QString fileName = info.fileName();
    const bool machine = IsMachineExecutable(fileName);
    MakerSegment = QString::fromLatin1(machine ? MachineMakerSegment : DefaultMakerSegment);
    SettingsRoot = machine ? TRegistryRoot::LocalMachine : TRegistryRoot::CurrentUser;
    // Only the last extension goes: "morvelin.exe.bak" keeps its settings as "morvelin.exe".
    ExecutableBaseName = info.completeBaseName();
}

QString SettingsKeyPath(const QString &maker, const QString &application) {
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

bool SettingsKeyExists(TRegistryRoot root, const QString &maker, const QString &application) {
#ifdef Q_OS_WIN
    // Reading through a QSettings object opens its key with create rights, which would leave
    // an empty key behind on the first run. So walk down from "Software", which always exists,
    // looking at the sub-keys only.
    QString path = root == TRegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                       : QStringLiteral("HKEY_CURRENT_USER");
    path += QStringLiteral("\\Software");
    for (const QString &child : {maker, application}) {
        const QSettings parent(path, QSettings::NativeFormat);
        if (!parent.childGroups().contains(child, Qt::CaseInsensitive))
            return false;
        path += u'\\' + child;
    }
    return true;
#else
    // The file store creates nothing on reading; a missing file simply holds no values.
    return QFileInfo(OpenSettingsKey(root, maker, application)->fileName()).isFile();
#endif
}

bool SettingsKeyWritable(TRegistryRoot root, const QString &maker, const QString &application) {
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    Q_UNUSED(maker);
    Q_UNUSED(application);
    return true;
#else
    const QFileInfo store(OpenSettingsKey(root, maker, application)->fileName());
    // exists() follows links; a dangling link or a loop is not nothing.
    const bool absent = !store.exists() && !store.isSymLink();
    return absent || store.isFile();
#endif
}
