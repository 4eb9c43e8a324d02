#pragma once

#include <QFileInfo>
#include <QString>

// What a file is now, to tell later whether it changed: its size (-1 when it is not a regular
// file, or not there) and its last modification, to the millisecond.
struct TFileStamp {
    qint64 Size = -1;
    qint64 Modified = 0; // ms since the epoch
    bool operator==(const TFileStamp &) const = default;
};

inline TFileStamp FileStampOf(const QString &name) {
    const QFileInfo info(name);
    return {info.isFile() ? info.size() : -1, info.lastModified().toMSecsSinceEpoch()};
}
