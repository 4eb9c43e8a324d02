/*
 * Builds range files for tests and samples. EncodePolarRecords lays out each record's 360 ranges
 * and then its 360 second values as little-endian doubles. WriteBytesFile stores those bytes at a
 * path. MakeSampleRecord computes a deterministic outline that can be fed to the encoder.
 */
#include "PolarFileWriter.h"

#include <QSaveFile>

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

QByteArray EncodePolarRecords(const std::vector<TFileRecord> &records) {
    // Sized exactly as records × RecordBytes, so 3 records give 3 × 5760 = 17280 bytes. The loop
    // overwrites every byte, so the buffer is left uninitialised.
    QByteArray bytes(qsizetype(records.size()) * RecordBytes, Qt::Uninitialized);
    char *out = bytes.data();
    for (const TFileRecord &record : records) {
        // Ranges come before AuxValues, which is the order a file holds them in.
        for (const TBearingValues *values : {&record.Ranges, &record.AuxValues}) {
            for (double value : *values) {
                quint64 bits = std::bit_cast<quint64>(value);
                // The file is little-endian, so on a big-endian host each value's bytes are
                // swapped before the copy; a little-endian host copies the bits as they are.
                if constexpr (std::endian::native == std::endian::big)
                    bits = __builtin_bswap64(bits);
                std::memcpy(out, &bits, sizeof bits);
                out += sizeof bits;
            }
        }
    }
    return bytes;
}

bool WriteBytesFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile only puts the new file in place on commit(). commit() is reached only when every
    // byte was written, so a short write leaves the old file at path as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}

TFileRecord MakeSampleRecord(double base, double amplitude, int lobes, double phase) {
    TFileRecord record;
    for (int bearing = 0; bearing < BearingCount; ++bearing) {
        const double angle = (bearing + phase) * std::numbers::pi / 180.0;
        const double wobble = std::sin(lobes * angle) + 0.3 * std::sin((2 * lobes + 1) * angle);
        record.Ranges[bearing] = std::max(0.0, base + amplitude * wobble);
        record.AuxValues[bearing] = std::round((-60.0 + 25.0 * std::cos(angle)) * 10.0) / 10.0;
    }
    return record;
}
