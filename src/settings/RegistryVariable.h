#pragma once

#include "SettingsFile.h"
#include "SettingsLocation.h"

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// Stores `values` in the key of `application` by `maker` in the hive `root`, in one save, as a
// TRegistryVariable does; nothing happens if the key is not writable. False if the save failed
// or was not made. Safe on any thread; `waitMs` bounds the wait for another save of this process
// to end (-1: no bound).
bool WriteKeyIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                      const TSettingsIntegers &values, int waitMs = -1);

// One named value mirrored in the program's settings key: a subclass loads it when it is
// created and writes it back when it is destroyed. Nothing touches the store in between.
class TRegistryVariable {
public:
    virtual ~TRegistryVariable();
    Q_DISABLE_COPY_MOVE(TRegistryVariable)

    virtual void SaveValue() = 0;

    const QString ValueName;
    const QString KeyPath;
    const TRegistryRoot RootKey; // the hive at creation time

protected:
    // Takes the key from the current globals; touches the store not at all.
    explicit TRegistryVariable(const QString &name);

    // False if the program has no key of its own (no executable name was given).
    bool HasKey() const { return !FApplication.isEmpty(); }
    bool KeyExists() const;
    // False if the store must not be written (see SettingsKeyWritable).
    bool KeyWritable() const;
    // A fresh accessor for one operation.
    std::unique_ptr<QSettings> OpenKey() const;
    // The value stored under ValueName, if it is a 32-bit integer.
    std::optional<qint32> ReadInteger() const;
    // Stores `values` in the key in one save: a reader sees all of them or none. Nothing happens
    // if the key is not writable; false if the save failed.
    bool WriteIntegers(const TSettingsIntegers &values) const;

private:
    const QString FMakerSegment;
    const QString FApplication;
};
