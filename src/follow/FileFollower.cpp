#include "FileFollower.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The folder itself if it exists, else the nearest one above it that does: where a folder that
// was deleted shows when it comes back.
QString ExistingFolderAtOrAbove(QString folder) {
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

TFileFollower::TFileFollower(QObject *parent)
    : QObject(parent) {
    FSettle.setSingleShot(true);
    FSettle.setTimerType(Qt::PreciseTimer); // a coarse one may end up to 5 % early
    FSettle.setInterval(SettleMilliseconds);
    FLongest.setSingleShot(true);
    FLongest.setTimerType(Qt::PreciseTimer);
    FLongest.setInterval(MaxWaitMilliseconds);
    FHold.setSingleShot(true);
    FHold.setTimerType(Qt::PreciseTimer);
    for (QTimer *timer : {&FSettle, &FLongest, &FHold})
        connect(timer, &QTimer::timeout, this, &TFileFollower::Report);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TFileFollower::FileChanged);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFileFollower::FolderChanged);
}

void TFileFollower::StopTimers() {
    FSettle.stop();
    FLongest.stop();
    FHold.stop();
}

void TFileFollower::Touched() {
    if (!FEnabled)
        return;
    FSettle.start();
    if (!FLongest.isActive() && !FHold.isActive())
        FLongest.start();
}

void TFileFollower::Report() {
    const qint64 since = FSinceReport.isValid() ? FSinceReport.elapsed() : MinGapMilliseconds;
    if (since < MinGapMilliseconds) {
        FSettle.stop();
        FLongest.stop();
        FHold.start(int(MinGapMilliseconds - since));
        return;
    }
    StopTimers();
    FSinceReport.start();
    Q_EMIT Changed();
}

void TFileFollower::setFiles(const QStringList &names) {
    StopTimers();
    const bool replace = names != FNames;
    if (replace) {
        FNames = names;
        FFiles.clear();
        FFolderFiles.clear();
        QSet<QString> known;
        for (const QString &name : names) {
            if (name.isEmpty())
                continue;
            const QFileInfo info(name);
            const QString file = QDir::cleanPath(info.absoluteFilePath());
            if (known.contains(file))
                continue;
            known.insert(file);
            FFiles.append(file);
            FFolderFiles[QDir::cleanPath(info.absolutePath())].append(file);
        }
    }
    FSeen.clear();
    for (const QString &file : std::as_const(FFiles))
        FSeen.insert(file, StateOf(file));
    Rewatch(replace);
}

void TFileFollower::setEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    StopTimers();
    Rewatch(true);
}

void TFileFollower::setWatchLimit(int paths) {
    FWatchLimit = std::max(0, paths);
    Rewatch(true);
}

QStringList TFileFollower::watchedPaths() const {
    return FWatcher.directories() + FWatcher.files();
}

void TFileFollower::schedule() {
    Touched();
}

void TFileFollower::Rewatch(bool replace) {
    if (replace || !FEnabled) {
        const QStringList old = watchedPaths();
        if (!old.isEmpty())
            FWatcher.removePaths(old);
    }
    FShortfall = TFollowShortfall::None;
    if (!FEnabled)
        return;

    // Each folder before its first file: a folder watch alone still sees a file replaced,
    // created or deleted, while a file watch alone misses all of that. A folder that is not
    // there is waited for in the nearest one above it. Each path once: a listed folder may
    // also be the folder of listed files.
    const QStringList watchedFiles = FWatcher.files();
    const QStringList watchedFolders = FWatcher.directories();
    QSet<QString> watched(watchedFiles.cbegin(), watchedFiles.cend());
    watched.unite(QSet<QString>(watchedFolders.cbegin(), watchedFolders.cend()));
    QStringList wanted;
    QSet<QString> seen;
    const auto want = [&](const QString &path) {
        if (path.isEmpty() || watched.contains(path) || seen.contains(path))
            return;
        seen.insert(path);
        wanted.append(path);
    };
    QSet<QString> foldersWanted;
    FWaiting = false;
    for (const QString &file : std::as_const(FFiles)) {
        const QString folder = QDir::cleanPath(QFileInfo(file).absolutePath());
        if (!foldersWanted.contains(folder)) {
            foldersWanted.insert(folder);
            const QString existing = ExistingFolderAtOrAbove(folder);
            FWaiting = FWaiting || existing != folder;
            want(existing);
        }
        if (FSeen.value(file).Exists)
            want(file);
    }
    const qsizetype room = std::max<qsizetype>(0, FWatchLimit - watched.size());
    if (wanted.size() > room) {
        FShortfall = TFollowShortfall::WatchLimit;
        wanted.resize(room);
    }
    const QStringList refused = wanted.isEmpty() ? QStringList() : FWatcher.addPaths(wanted);
    for (const QString &path : refused) {
        // A file deleted since it was looked at is not refused: its folder sees it come back.
        if (!QFileInfo::exists(path))
            continue;
        if (FShortfall == TFollowShortfall::None) {
            FShortfall = TFollowShortfall::Refused;
            FRefusal = ProbeWatchRefusal(path);
        }
    }
    if (FShortfall != TFollowShortfall::None)
        Q_EMIT CannotFollowAll();
}

void TFileFollower::FileChanged(const QString &path) {
    Q_UNUSED(path);
    Touched();
}

void TFileFollower::FolderChanged(const QString &path) {
    if (!FEnabled)
        return;
    const QString folder = QDir::cleanPath(path);
    const auto own = FFolderFiles.constFind(folder);
    // A folder above a missing one (it may have come back, at any depth below it, however long
    // it was gone; the folder may hold files of the set too), or a folder of ours that is gone:
    // the watches move to where the folders are now.
    const bool above = own == FFolderFiles.cend() || FWaiting;
    if (above || !QFileInfo(folder).isDir())
        Rewatch(false);
    const QStringList &files = above ? FFiles : *own;
    for (const QString &file : files) {
        if (StateOf(file) != FSeen.value(file)) {
            Touched();
            return;
        }
    }
}
