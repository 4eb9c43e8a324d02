#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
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

bool HomelessStore(const QString &storeFile) {
    // As the toolkit finds the per-user folder: XDG_CONFIG_HOME if it is absolute, else
    // HOME's ".config", and with no HOME the file system's root stands in for it.
    if (!qEnvironmentVariableIsEmpty("HOME") ||
        QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        return false;
    return QDir::cleanPath(storeFile).startsWith(QDir::rootPath() + QStringLiteral(".config/"));
}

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

QString SettingsStoreFile(TRegistryRoot root, const QString &maker, const QString &application) {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return OpenSettingsKey(root, maker, application)->fileName();
#else
    // The folder of the store (as set by QSettings::setPath, or the default), from a key that
    // exists nowhere: made up of characters no maker's name has, so nothing is there to read.
    const QString probeMaker =
        QStringLiteral(".vireon-probe-%1").arg(QCoreApplication::applicationPid());
    const QSettings probe(QSettings::NativeFormat, SettingsScope(root), probeMaker,
                          QStringLiteral("probe"));
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).path()).path();
    return folder + u'/' + maker + u'/' + application + QStringLiteral(".conf");
#endif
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
    const QString store = SettingsStoreFile(root, maker, application);
    return !HomelessStore(store) && QFileInfo(store).isFile();
#endif
}

bool SettingsKeyWritable(TRegistryRoot root, const QString &maker, const QString &application) {
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    Q_UNUSED(maker);
    Q_UNUSED(application);
    return true;
#else
    const QString storeFile = SettingsStoreFile(root, maker, application);
    if (HomelessStore(storeFile))
        return false;
    const QFileInfo store(storeFile);
    // exists() follows links; a dangling link or a loop is not nothing.
    const bool absent = !store.exists() && !store.isSymLink();
    return absent || store.isFile();
#endif
}
