#include "SettingsFile.h"
#include "SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString SettingsStoreFile(TRegistryRoot root, const QString &maker, const QString &application) {
    // The folder of the store (as set by QSettings::setPath, or the default), from a key that
    // exists nowhere: made up of characters no maker's name has, so nothing is there to read.
    const QString probeMaker =
        QStringLiteral(".vireon-probe-%1").arg(QCoreApplication::applicationPid());
    const QSettings probe(QSettings::NativeFormat, SettingsScope(root), probeMaker,
                          QStringLiteral("probe"));
    const QString folder = QFileInfo(QFileInfo(probe.fileName()).path()).path();
    return folder + u'/' + maker + u'/' + application + QStringLiteral(".conf");
}

bool SettingsKeyExists(TRegistryRoot root, const QString &maker, const QString &application) {
    // The file store creates nothing on reading; a missing file simply holds no values.
    const QString store = SettingsStoreFile(root, maker, application);
    return !HomelessStore(store) && QFileInfo(store).isFile();
}

bool SettingsKeyWritable(TRegistryRoot root, const QString &maker, const QString &application) {
    const QString storeFile = SettingsStoreFile(root, maker, application);
    if (HomelessStore(storeFile))
        return false;
    const QFileInfo store(storeFile);
    // exists() follows links; a dangling link or a loop is not nothing.
    const bool absent = !store.exists() && !store.isSymLink();
    return absent || store.isFile();
}

std::optional<qint32> ReadSettingsInteger(TRegistryRoot root, const QString &maker,
                                          const QString &application, const QString &name) {
    // Only a regular file is opened: building a QSettings object reads its file, and a FIFO at
    // its place would never answer.
    if (!SettingsKeyExists(root, maker, application))
        return std::nullopt;
    const auto settings = OpenSettingsKey(root, maker, application);
    if (!settings->contains(name))
        return std::nullopt;
    return StoredInt32(settings->value(name));
}

bool WriteSettingsIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                           const QList<QPair<QString, qint32>> &values, int waitMs) {
    // Written by hand: QSettings (Qt 6.4) commits its new file even when writing it failed, and
    // waits half a minute on a lock file left empty.
    return WriteSettingsFile(SettingsStoreFile(root, maker, application), values, waitMs);
}

void IgnoreRelativeConfigHome() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isAbsolutePath(configHome))
        return;
    // Gone for the toolkit's other users of the XDG folders too.
    qunsetenv("XDG_CONFIG_HOME");
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}
