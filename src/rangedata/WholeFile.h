#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The whole of the small file `name` (the program's own stores), opened as range files are: a
// FIFO that appeared at its place does not block the open, and what the open reached is read
// only if it is a regular file. Nothing for a name that is missing, not a regular file, larger
// than `limit` bytes, growing while it is read or unreadable.
std::optional<QByteArray> ReadWholeRegularFile(const QString &name, qint64 limit);
