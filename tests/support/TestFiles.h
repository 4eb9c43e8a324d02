#pragma once

#include "PolarRecord.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// Range files for tests, written into a temporary folder that disappears with the fixture.
class TTestFiles {
public:
    TTestFiles();

    QString dir() const { return FDir.path(); }
    QString path(const QString &name) const { return FDir.filePath(name); }

    // Writes records (or raw bytes) to `name` in the folder; returns the full path.
    QString write(const QString &name, const std::vector<TFileRecord> &records) const;
    QString writeBytes(const QString &name, const QByteArray &bytes) const;

    // A sparse file of `records` records that are all zero but the last, which is `last`; it takes
    // the disk space of that one record only.
    QString writeSparse(const QString &name, qint64 records, const TFileRecord &last) const;

    // A record whose ranges are all `range` and whose second values are all `aux`.
    static TFileRecord uniform(double range, double aux = 0.0);

private:
    QTemporaryDir FDir;
};

// Renames `from` over `to`, replacing the file there as a writing program does, also on Windows,
// where rename() refuses a name that exists and no open file is replaced.
bool RenameOver(const QString &from, const QString &to);
// Deletes the file so that its name is free at once, also on Windows, where a file that is still
// open keeps its name until its last handle closes: it is moved aside first.
bool RemoveNow(const QString &path);
// Cuts the file `path` down to `size` bytes in place.
bool CutTo(const QString &path, qint64 size);
