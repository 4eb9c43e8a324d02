#include "TestFiles.h"

#include "PolarFileWriter.h"

#include <QFile>
#include <QTest>

TTestFiles::TTestFiles() {
    if (!FDir.isValid())
        qFatal("cannot create a temporary folder");
}

QString TTestFiles::write(const QString &name, const std::vector<TFileRecord> &records) const {
    return writeBytes(name, EncodePolarRecords(records));
}

QString TTestFiles::writeBytes(const QString &name, const QByteArray &bytes) const {
    const QString full = path(name);
    if (!WriteBytesFile(full, bytes))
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
