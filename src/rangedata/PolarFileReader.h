#pragma once

#include "PolarRecord.h"
#include "RawListing.h"

#include <QString>

// Reads range file `name` into `record` and lists its values in `listing`.
//
// A name that does not exist, or is not a regular file (a folder, a device, a FIFO), is skipped:
// `record` becomes a new, all-zero record whose NameState tells which, and `listing` keeps what it
// lists. A name whose check fails for another reason fails as an open would. Otherwise `listing`
// is emptied and then lists every whole record of the file; bytes after the last whole record are
// ignored. `record` gets the name, the last record and the extent of the ranges over all records
// (NaNs take no part in it).
//
// Failures throw TRangeFileError: "File access denied", "File not found", "I/O error %d",
// "Read beyond end of file" (no whole record), "Not enough memory to read this file". A failure
// after the listing was emptied leaves the records read before it listed.
void ReadPolarFile(const QString &name, TPolarRecord &record, TRawListing &listing);

// The message for a failed open or read with the system's error number `error`.
QString FileErrorMessage(int error);

// The extent of the ranges of `count` records laid out as in a file, folded into min and max
// exactly as a bearing-by-bearing pass in file order would: a value replaces the smallest when
// it is less than or equal to it, and the largest when greater than or equal.
void FoldRangeExtent(const double *records, qsizetype count, double &min, double &max);
