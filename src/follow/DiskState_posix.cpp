/*
 * Reads a followed name's identity and change marks with stat(). A failed call gives the default
 * state, which counts as not existing.
 */
#include "FileFollower.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// Seconds and nanoseconds become one count. For example, 2 s and 5 ns give 2000000005.
qint64 Nanoseconds(const timespec &time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

TFileFollower::TDiskState TFileFollower::StateOf(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true,
            quint64(info.st_dev),
            quint64(info.st_ino),
            qint64(info.st_size),
            Nanoseconds(info.st_mtim),
            Nanoseconds(info.st_ctim)};
}
