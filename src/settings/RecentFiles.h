#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// What the program remembers of the user's files besides the window's placement: the last file
// sets opened (newest first) and the folders the open and save dialogs were last used in. Kept
// in a file of its own beside the settings key's, JSON, replaced atomically on every change.
struct TRecentFiles {
    static constexpr int MaxSets = 10;
    // A set of more names is not remembered: the list stays small enough to be read back whole.
    static constexpr int MaxNames = 1000;
    // The largest store that is read; what is written never exceeds it (the oldest sets are left
    // out until it fits).
    static constexpr qint64 MaxStoreBytes = 1 << 20;

    QList<QStringList> Sets; // full paths, newest set first, at most MaxSets
    QString OpenFolder;      // empty until a file was opened through the dialog
    QString SaveFolder;      // empty until a picture was saved through the dialog

    // Puts `files` (made absolute against the current folder) first; the same set further down
    // goes, and the oldest beyond MaxSets. An empty set, or one of more than MaxNames names,
    // changes nothing.
    void Add(const QStringList &files);
};

// The file of the program's current settings key: "<key name>.recent.json" in the folder of the
// per-user settings.
QString RecentFilesStore();

// The remembered state in `fileName`; a file that is missing, unreadable, larger than
// MaxStoreBytes, not a regular file or not ours reads as nothing remembered, and entries of the
// wrong kind (and sets with a name no file can have) are skipped.
TRecentFiles LoadRecentFiles(const QString &fileName);

// The text stored for `recent`: at most MaxStoreBytes, the oldest sets left out until it fits.
QByteArray RecentFilesText(const TRecentFiles &recent);

// Replaces `fileName` by `recent` in one step (its folder is made if needed), taking turns with
// the program's other processes as the settings file does. False if it was not written: the old
// file then stays as it was. Only a regular file (or a link to one), or nothing, is replaced: a
// device, a FIFO, a folder, a dangling link or a link loop at the name is left alone, and the
// list is then simply not kept.
bool SaveRecentFiles(const QString &fileName, const TRecentFiles &recent);

// Applies `change` to the list the store holds now (to `current` where it holds none that can be
// read) and stores the result as SaveRecentFiles does, while the other processes wait their turn:
// changes made at once by several instances all stay. Returns the list as changed, stored or not.
TRecentFiles UpdateRecentFiles(const QString &fileName, const TRecentFiles &current,
                               const std::function<void(TRecentFiles &)> &change);
