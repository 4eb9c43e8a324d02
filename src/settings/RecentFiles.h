#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the program remembers of the user's files besides the window's placement: the last file
// sets opened (newest first) and the folders the open and save dialogs were last used in. Kept
// in a file of its own beside the settings key's, JSON, replaced atomically on every change.
struct TRecentFiles {
    static constexpr int MaxSets = 10;

    QList<QStringList> Sets; // full paths, newest set first, at most MaxSets
    QString OpenFolder;      // empty until a file was opened through the dialog
    QString SaveFolder;      // empty until a picture was saved through the dialog

    // Puts `files` (made absolute against the current folder) first; the same set further down
    // goes, and the oldest beyond MaxSets. An empty set changes nothing.
    void Add(const QStringList &files);
};

// The file of the program's current settings key: "<key name>.recent.json" in the folder of the
// per-user settings.
QString RecentFilesStore();

// The remembered state in `fileName`; a file that is missing, unreadable or not ours reads as
// nothing remembered, and entries of the wrong kind are skipped.
TRecentFiles LoadRecentFiles(const QString &fileName);
// Replaces `fileName` by `recent` in one step (its folder is made if needed); false if it could
// not be written, the old file then stays as it was.
bool SaveRecentFiles(const QString &fileName, const TRecentFiles &recent);
