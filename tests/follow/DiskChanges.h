#pragma once

#include "PolarFileWriter.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

// The ways a writing program changes a range file, done as such a program does them, so that
// the watcher sees exactly what it would see then.
namespace DiskChanges {

// Appends bytes to the file, which keeps its identity.
inline bool Append(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Truncates the file and writes it again: the same file, new contents.
inline bool RewriteInPlace(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Writes a new file beside it and renames it over the name: another file under the same name.
inline bool RenameOver(const QString &path, const QByteArray &bytes) {
    const QString fresh = path + QStringLiteral(".new");
    return RewriteInPlace(fresh, bytes) && RenameOver(fresh, path);
}

inline bool Delete(const QString &path) {
    return QFile::remove(path);
}

inline bool Create(const QString &path, const QByteArray &bytes) {
    return RewriteInPlace(path, bytes);
}

} // namespace DiskChanges
