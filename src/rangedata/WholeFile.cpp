#include "WholeFile.h"

#include "FileAccess.h"

#include <QScopeGuard>

std::optional<QByteArray> ReadWholeRegularFile(const QString &name, qint64 limit) {
    if (name.isEmpty())
        return std::nullopt;
    const TOpenedFile opened = OpenRangeFile(name);
    if (opened.File < 0)
        return std::nullopt;
    const auto close = qScopeGuard([&opened] { CloseRangeFile(opened.File); });
    if (!opened.Regular || opened.Size > limit)
        return std::nullopt;
    // One byte more than the open found tells a file that is being written to: not read.
    QByteArray bytes(qsizetype(opened.Size) + 1, Qt::Uninitialized);
    const qint64 got = ReadAt(opened.File, bytes.data(), bytes.size(), 0);
    if (got < 0 || got > opened.Size)
        return std::nullopt;
    bytes.truncate(qsizetype(got));
    return bytes;
}
