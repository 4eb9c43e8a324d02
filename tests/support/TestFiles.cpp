#include "TestFiles.h"

#include "PolarFileWriter.h"

#include <QFile>
#include <QTest>

#include <filesystem>

TTestFiles::TTestFiles() {
    if (!FDir.isValid())
        qFatal("cannot create a temporary folder");
}

QString TTestFiles::write(const QString &name, const std::vector<TFileRecord> &records) const {
    return writeBytes(name, EncodePolarRecords(records));
}

QString TTestFiles::writeBytes(const QString &name, const QByteArray &bytes) const {
    const QString full = path(name);
    // (Over a file that is open, Windows writes it beside and replaces it as a writer there does.)
    const QString fresh = full + QStringLiteral(".new");
    if (!WriteBytesFile(full, bytes) && !(WriteBytesFile(fresh, bytes) && RenameOver(fresh, full)))
        qFatal("cannot write %s", qPrintable(full));
    return full;
}

QString TTestFiles::writeSparse(const QString &name, qint64 records,
                                const TFileRecord &last) const {
    const QString full = path(name);
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.seek((records - 1) * RecordBytes) ||
        file.write(EncodePolarRecords({last})) != RecordBytes)
        qFatal("cannot write %s", qPrintable(full));
    return full;
}

TFileRecord TTestFiles::uniform(double range, double aux) {
    TFileRecord record;
    record.Ranges.fill(range);
    record.AuxValues.fill(aux);
    return record;
}

bool RenameOver(const QString &from, const QString &to) {
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    // Windows replaces no file that is open, even one shared for deletion: a writer there moves
    // it aside, moves the new file in and deletes the old one, which goes with its last handle.
    return !error || (QFile::exists(to) && RemoveNow(to) && QFile::rename(from, to));
}

bool RemoveNow(const QString &path) {
    const QString aside = path + QStringLiteral(".deleted");
    return QFile::rename(path, aside) && QFile::remove(aside);
}

bool CutTo(const QString &path, qint64 size) {
    std::error_code error;
    std::filesystem::resize_file(path.toStdU16String(), std::uintmax_t(size), error);
    return !error;
}
