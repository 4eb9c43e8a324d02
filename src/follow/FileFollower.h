#pragma once

#include "WatchRefusal.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Follows a set of files on disk the way a log viewer follows its log. Each file is watched, and
// so is its folder, so that every way a writer replaces a file is seen: appended or rewritten in
// place, a new file renamed over it, deleted and created again. A burst of changes gives one
// Changed(), once the files have been quiet for SettleMilliseconds. Changes in a folder that
// leave the followed names as they were (other files coming and going) are not reported. A file
// that keeps changing is reported all the same, at most MaxWaitMilliseconds after its first
// change, and reports are at least MinGapMilliseconds apart. A folder that is deleted is waited
// for in the nearest folder above it that exists, and watched again when it comes back.
//
// The number of watches is bounded by the set: a new set replaces them all. A set that needs more
// than the watch limit, or more than the system grants, is followed in part, and
// CannotFollowAll() says so.
// Why a set is followed only in part.
enum class TFollowShortfall {
    None,
    WatchLimit, // the set needs more than the program's own limit of watches
    Refused,    // the system refused some (see TWatchRefusal)
};

class TFileFollower : public QObject {
    Q_OBJECT

public:
    static constexpr int SettleMilliseconds = 250;
    static constexpr int MaxWaitMilliseconds = 750;
    static constexpr int MinGapMilliseconds = 500;
    // Watches this program takes at most, files and folders together, so that a huge set does
    // not use up every watch the system grants the user.
    static constexpr int DefaultWatchLimit = 4096;

    explicit TFileFollower(QObject *parent = nullptr);

    // To be called whenever the files are read: the names (duplicates and empty names allowed)
    // become the followed set, their state on disk is taken as seen, and any change not reported
    // yet is dropped, since the read saw it. The same set again renews the watches of files that
    // were replaced or have come back; a new set replaces every watch.
    void setFiles(const QStringList &names);
    QStringList files() const { return FNames; }

    // Off: no watches and no reports; the set is kept for when it is turned on again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return FEnabled; }

    void setWatchLimit(int paths);
    int watchLimit() const { return FWatchLimit; }

    // Whether every file of the set that exists, and every folder, is watched.
    bool followsAll() const { return FShortfall == TFollowShortfall::None; }
    // Why not, when not.
    TFollowShortfall shortfall() const { return FShortfall; }
    // The reason the system gave for the last path it refused to watch.
    TWatchRefusal refusal() const { return FRefusal; }
    // The files and folders watched now.
    QStringList watchedPaths() const;
    // Whether a change waits for the files to settle.
    bool isPending() const { return FSettle.isActive() || FLongest.isActive() || FHold.isActive(); }

    // Reports Changed() once the settling time has passed again, as if a file had changed.
    void schedule();

Q_SIGNALS:
    void Changed();
    // Some files or folders of the set could not be watched.
    void CannotFollowAll();

private:
    // What a name refers to on disk, as far as a change of the file shows in it.
    struct TDiskState {
        bool Exists = false;
        quint64 Device = 0;
        quint64 Inode = 0;
        qint64 Size = 0;
        qint64 Modified = 0; // nanoseconds
        qint64 Changed = 0;  // status change, nanoseconds
        bool operator==(const TDiskState &) const = default;
    };
    static TDiskState StateOf(const QString &path);

    void Rewatch(bool replace);
    void Touched();
    void Report();
    void StopTimers();
    void FileChanged(const QString &path);
    void FolderChanged(const QString &path);

    QFileSystemWatcher FWatcher;
    QTimer FSettle;  // restarted by every change
    QTimer FLongest; // started by the first change not reported yet
    QTimer FHold;    // keeps a report back until the gap since the last one is long enough
    QElapsedTimer FSinceReport;
    QStringList FNames;                       // as given
    QStringList FFiles;                       // absolute, each once, in the order given
    QHash<QString, QStringList> FFolderFiles; // absolute folder -> its files in FFiles
    QHash<QString, TDiskState> FSeen;         // absolute file -> state at the last setFiles()
    int FWatchLimit = DefaultWatchLimit;
    bool FEnabled = true;
    bool FWaiting = false; // a folder of the set is missing and waited for above it
    TFollowShortfall FShortfall = TFollowShortfall::None;
    TWatchRefusal FRefusal = TWatchRefusal::Unknown;
};
