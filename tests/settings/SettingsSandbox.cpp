/*
 * Redirects Qt's native settings store for both the per-user and the system scope into a temporary
 * folder for as long as one object lives, and gives tests the paths and contents of the files
 * written there. The constructor copies three settings globals, and the destructor writes them
 * back, so a test may change them freely. The QTemporaryDir member deletes the folder when the
 * object goes. blockStore later moves one scope's store below a regular file so that writes to it
 * fail.
 */
#include "SettingsSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

// The globals are copied here, before the test body can change them, so that the destructor
// restores the values from before the sandbox existed.
TSettingsSandbox::TSettingsSandbox()
    : FMakerSegment(MakerSegment)
    , FSettingsRoot(SettingsRoot)
    , FExecutableBaseName(ExecutableBaseName) {
    // Without the folder nothing could be kept away from the real settings, so the whole run
    // stops.
    if (!FDir.isValid())
        qFatal("cannot create a temporary folder");
    // CurrentUser maps to the "user" subfolder and LocalMachine to "system", the same split that
    // storeDir uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       storeDir(TRegistryRoot::CurrentUser));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       storeDir(TRegistryRoot::LocalMachine));
}

TSettingsSandbox::~TSettingsSandbox() {
    MakerSegment = FMakerSegment;
    SettingsRoot = FSettingsRoot;
    ExecutableBaseName = FExecutableBaseName;
}

bool TSettingsSandbox::Available() {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return false;
#else
    return true;
#endif
}

QString TSettingsSandbox::storeDir(TRegistryRoot root) const {
    // For example, LocalMachine gives <tmp>/system and every other root gives <tmp>/user.
    return FDir.filePath(root == TRegistryRoot::LocalMachine ? QStringLiteral("system")
                                                             : QStringLiteral("user"));
}

QString TSettingsSandbox::storeFile(TRegistryRoot root, const QString &maker,
                                    const QString &application) const {
    // For example, CurrentUser with maker "M" and application "A" gives <tmp>/user/M/A.conf.
    return storeDir(root) + u'/' + maker + u'/' + application + QStringLiteral(".conf");
}

QStringList TSettingsSandbox::storeLines(TRegistryRoot root, const QString &maker,
                                         const QString &application) const {
    QFile file(storeFile(root, maker, application));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Empty lines are dropped, so blank separators never show up in comparisons.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TSettingsSandbox::allFiles() const {
    QStringList files;
    const QDir base(FDir.path());
    // Hidden is included so dot-files count too, and the list is sorted so comparisons do not
    // depend on directory order.
    QDirIterator it(FDir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(base.relativeFilePath(it.next()));
    files.sort();
    return files;
}

void TSettingsSandbox::blockStore(TRegistryRoot root) {
    const QString blocker = FDir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(blocker));
    // Creating "store" would need a folder inside a regular file, which fails whatever the
    // permissions.
    QSettings::setPath(QSettings::NativeFormat, SettingsScope(root),
                       blocker + QStringLiteral("/store"));
}
