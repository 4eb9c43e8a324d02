#include "FileFollower.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

TFileFollower::TFileFollower(QObject *parent)
    : QObject(parent) {
    FSettle.setSingleShot(true);
    FSettle.setTimerType(Qt::PreciseTimer); // a coarse one may end up to 5 % early
    FSettle.setInterval(SettleMilliseconds);
    connect(&FSettle, &QTimer::timeout, this, &TFileFollower::Changed);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TFileFollower::FileChanged);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TFileFollower::FolderChanged);
}

void TFileFollower::setFiles(const QStringList &names) {
    FSettle.stop();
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
    FSettle.stop();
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
    if (FEnabled)
        FSettle.start();
}

void TFileFollower::Rewatch(bool replace) {
    if (replace || !FEnabled) {
        const QStringList old = watchedPaths();
        if (!old.isEmpty())
            FWatcher.removePaths(old);
    }
    FFollowsAll = true;
    if (!FEnabled)
        return;

    // Each folder before its first file: a folder watch alone still sees a file replaced,
    // created or deleted, while a file watch alone misses all of that.
    const QStringList watchedFiles = FWatcher.files();
    const QStringList watchedFolders = FWatcher.directories();
    QSet<QString> watched(watchedFiles.cbegin(), watchedFiles.cend());
    watched.unite(QSet<QString>(watchedFolders.cbegin(), watchedFolders.cend()));
    QStringList wanted;
    QSet<QString> foldersWanted;
    for (const QString &file : std::as_const(FFiles)) {
        const QString folder = QDir::cleanPath(QFileInfo(file).absolutePath());
        if (!foldersWanted.contains(folder)) {
            foldersWanted.insert(folder);
            if (!watched.contains(folder) && QFileInfo(folder).isDir())
                wanted.append(folder);
        }
        if (!watched.contains(file) && FSeen.value(file).Exists)
            wanted.append(file);
    }
    const qsizetype room = std::max<qsizetype>(0, FWatchLimit - watched.size());
    if (wanted.size() > room) {
        FFollowsAll = false;
        wanted.resize(room);
    }
    const QStringList refused = wanted.isEmpty() ? QStringList() : FWatcher.addPaths(wanted);
    for (const QString &path : refused) {
        // A file deleted since it was looked at is not refused: its folder sees it come back.
        if (QFileInfo::exists(path))
            FFollowsAll = false;
    }
    if (!FFollowsAll)
        Q_EMIT CannotFollowAll();
}

void TFileFollower::FileChanged(const QString &path) {
    Q_UNUSED(path);
    if (FEnabled)
        FSettle.start();
}

void TFileFollower::FolderChanged(const QString &path) {
    if (!FEnabled)
        return;
    const QStringList files = FFolderFiles.value(QDir::cleanPath(path));
    for (const QString &file : files) {
        if (StateOf(file) != FSeen.value(file)) {
            FSettle.start();
            return;
        }
    }
}
