#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The fuzzed bytes as a range file on disk, where the program reads them from. One file in a
// private temporary folder, rewritten for every input.
class TFuzzInputFile {
public:
    TFuzzInputFile();
    Q_DISABLE_COPY_MOVE(TFuzzInputFile)

    // Replaces the file's contents with `size` bytes at `data`; returns the file's name.
    const QString &write(const std::uint8_t *data, std::size_t size);
    const QString &name() const { return FName; }

private:
    QTemporaryDir FDir;
    QString FName;
    QByteArray FEncodedName;
};
