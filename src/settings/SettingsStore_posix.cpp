#include "SettingsFile.h"
#include "SettingsLocation.h"

#include <QFileInfo>

bool SettingsKeyExists(TRegistryRoot root, const QString &maker, const QString &application) {
    // The file store creates nothing on reading; a missing file simply holds no values.
    return QFileInfo(OpenSettingsKey(root, maker, application)->fileName()).isFile();
}

bool SettingsKeyWritable(TRegistryRoot root, const QString &maker, const QString &application) {
    const QFileInfo store(OpenSettingsKey(root, maker, application)->fileName());
    // exists() follows links; a dangling link or a loop is not nothing.
    const bool absent = !store.exists() && !store.isSymLink();
    return absent || store.isFile();
}

std::optional<qint32> ReadSettingsInteger(TRegistryRoot root, const QString &maker,
                                          const QString &application, const QString &name) {
    if (!SettingsKeyExists(root, maker, application))
        return std::nullopt;
    const auto settings = OpenSettingsKey(root, maker, application);
    if (!settings->contains(name))
        return std::nullopt;
    return StoredInt32(settings->value(name));
}

bool WriteSettingsIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                           const QList<QPair<QString, qint32>> &values) {
    // Written by hand: QSettings (Qt 6.4) commits its new file even when writing it failed, and
    // waits half a minute on a lock file left empty.
    return WriteSettingsFile(OpenSettingsKey(root, maker, application)->fileName(), values);
}
