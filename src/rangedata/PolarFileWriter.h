#pragma once

#include "PolarRecord.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Writing range files: for the sample generator, the tests and the benchmark.

// The bytes of a range file holding `records` in order (little-endian doubles).
QByteArray EncodePolarRecords(const std::vector<TFileRecord> &records);

// Writes `bytes` to `path`, replacing the file; false on failure.
bool WriteBytesFile(const QString &path, const QByteArray &bytes);

// A smooth, plausible coverage outline: `base` plus lobes of `amplitude`, turned by `phase`
// degrees; the second value is a signal level. Records with the same arguments are equal.
TFileRecord MakeSampleRecord(double base, double amplitude, int lobes, double phase);
