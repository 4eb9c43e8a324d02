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
