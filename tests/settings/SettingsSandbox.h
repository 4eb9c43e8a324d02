#pragma once

#include "SettingsLocation.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points both native settings stores (per-user and system-wide) into a fresh temporary folder,
// so that tests never see the real user's settings, and puts the settings globals back as they
// were when it goes. Needs a file-based native store: not Windows (registry) nor macOS.
class TSettingsSandbox {
public:
    TSettingsSandbox();
    ~TSettingsSandbox();
    Q_DISABLE_COPY_MOVE(TSettingsSandbox)

    static bool Available();

    // The file that holds the key of `application` by `maker` in the hive `root`.
    QString storeFile(TRegistryRoot root, const QString &maker, const QString &application) const;
    // Its lines, or an empty list if there is no such file.
    QStringList storeLines(TRegistryRoot root, const QString &maker,
                           const QString &application) const;
    // Every file in the sandbox, relative to it.
    QStringList allFiles() const;

    // Moves the store of `root` below a regular file, where nothing can be created, not even by
    // root (tests may run with every file permission).
    void blockStore(TRegistryRoot root);

private:
    QString storeDir(TRegistryRoot root) const;

    QTemporaryDir FDir;
    const QString FMakerSegment;
    const TRegistryRoot FSettingsRoot;
    const QString FExecutableBaseName;
};
