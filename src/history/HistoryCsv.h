#pragma once

#include "PolarFileReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The History chart's numbers as CSV: a header line, then one line per record of the longest
// file: its number (from 1), then per file its estimated time (when the interval is known, in
// UTC, ISO 8601), its largest range, its reach and its median, empty past the file's end or
// where the record has no value (NaN). Numbers are written with a point and as many digits as
// make them read back exactly.
//
//   record,a.bin time,a.bin largest,a.bin reach,a.bin median,b.bin time,...
//   1,2026-12-17T06:00:00Z,212.5,180,150.25,...

// A number as the CSV writes it: "150.25", "1.7e+308", "inf", "-inf"; empty for NaN.
QByteArray CsvNumber(double value);
// A field, quoted when it holds a comma, a quote or a line break (quotes doubled).
QByteArray CsvField(const QString &text);

// Reads `files` again, all in step, a few records at a time (so any length takes the same
// memory), and writes their numbers to `fileName` through a QSaveFile: an earlier file of that
// name stays whole unless the whole is written. `names` are the names in the header (the files'
// own when empty); a name that is not a file has no records. `progress` is told the bytes read and
// may cancel (TReadCancelled). Throws TRangeFileError for a file that cannot be read and
// TPictureError for a target that cannot be written or is one of the files.
void WriteHistoryCsv(const QString &fileName, const QStringList &files, const QStringList &names,
                     qint64 intervalSeconds, const TReadProgress &progress = {});
