#pragma once

#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// Where the program's settings live. Each program keeps them under its own key,
// "\Software\" + maker segment + "\" + executable name without extension, in one of two hives.
// The native QSettings store stands in for the registry: on Windows it is exactly that key;
// elsewhere it is Qt's per-user file (UserScope) or its system-wide file (SystemScope).

// The registry hive handles, numbered as Windows numbers them.
enum class TRegistryRoot : quint32 {
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

inline constexpr auto DefaultMakerSegment = "Kestova";
inline constexpr auto MachineMakerSegment = "Quillmark";
// The one executable whose settings are shared by every user of the machine.
inline constexpr auto MachineExecutableName = "MORVELIN.EXE";

// Fixed once by InitRegistryVariables, before any window exists.
extern QString MakerSegment;       // "Kestova" unless the executable is morvelin.exe
extern TRegistryRoot SettingsRoot; // CurrentUser unless the executable is morvelin.exe
extern QString ExecutableBaseName; // file name of the executable without folder and extension

// Chooses the maker segment and the hive from the executable's file name (a folder, if given,
// is ignored) and remembers its base name for the key path. The name is compared in upper case
// with "MORVELIN.EXE"; where executables carry no extension (not Windows), "MORVELIN" counts too.
// A relative XDG_CONFIG_HOME is ignored from then on, as the base directory rules ask.
void InitRegistryVariables(const QString &executableFileName);

// "\Software\" + maker + "\" + application.
QString SettingsKeyPath(const QString &maker, const QString &application);
QString SettingsKeyPath(); // for the current globals

QSettings::Scope SettingsScope(TRegistryRoot root);

// A fresh accessor on the program's key, for one operation: native format, no fallbacks to
// organisation-wide or system-wide values.
std::unique_ptr<QSettings> OpenSettingsKey(TRegistryRoot root, const QString &maker,
                                           const QString &application);

// The file that holds the key where the store is a file, found without opening it: a QSettings
// object reads its file as it is made, and a FIFO at its place would never answer. Elsewhere the
// key's path as QSettings names it.
QString SettingsStoreFile(TRegistryRoot root, const QString &maker, const QString &application);

// Whether `storeFile` is where the per-user file store ends up for a user without a home folder
// (HOME unset or empty, and no XDG_CONFIG_HOME): below ".config" at the file system's root,
// which is nobody's. Such a store is neither read nor written.
bool HomelessStore(const QString &storeFile);

// The store itself, one file per platform: SettingsStore_win.cpp is the registry,
// SettingsStore_posix.cpp Qt's settings file.

// Where the store is a file below the XDG folders, makes a relative XDG_CONFIG_HOME ignored, as
// the base directory rules ask: the toolkit would take it from the current folder, and each
// folder the program is started in would get settings of its own. HOME's ".config" is used then.
// (Called by InitRegistryVariables.)
void IgnoreRelativeConfigHome();

// Whether the key exists, found without creating it. Where the store is a file, only a regular
// file (or a link to one) counts: a folder or a device at its place holds no key.
bool SettingsKeyExists(TRegistryRoot root, const QString &maker, const QString &application);

// Whether a save may go ahead: the store is a regular file (or a link to one) or nothing at all
// stands at its place. Saving replaces the file, through a symbolic link its target: whatever
// else stands there (a link to /dev/null that asks for nothing to be kept, another device, a
// folder, a dangling link) is left alone, and the save is dropped. So is a save for a user
// without a home folder (see HomelessStore).
bool SettingsKeyWritable(TRegistryRoot root, const QString &maker, const QString &application);

// The 32-bit integer stored as `name` in the key, read without creating anything; none when the
// key or the value is missing, the value is of another type, or it cannot be read.
std::optional<qint32> ReadSettingsInteger(TRegistryRoot root, const QString &maker,
                                          const QString &application, const QString &name);

// Writes `values` as 32-bit integers into the key, creating it and the keys above it as needed,
// in one save; false when the store could not be opened or written.
// `waitMs` bounds the wait for another save of this process where the store is a file (-1: no
// bound).
bool WriteSettingsIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                           const QList<QPair<QString, qint32>> &values, int waitMs = -1);
