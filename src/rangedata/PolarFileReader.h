#pragma once

#include "FileAccess.h"
#include "PolarRecord.h"
#include "RawListing.h"

#include <QString>

#include <exception>
#include <functional>

// Told, every few megabytes of a long read, how many bytes of the file have been read; returns
// false to stop the read, which then throws TReadCancelled.
using TReadProgress = std::function<bool(qint64 bytesRead)>;

// Shown every whole record read, a buffer at a time, in file order (720 values each, in host
// order), for whatever is built in the same pass.
using TRecordSink = std::function<void(const double *records, qsizetype count)>;

// Thrown when a TReadProgress stopped a read.
class TReadCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "Reading cancelled"; }
};

// Reads range file `name` into `record` and lists it in `listing`, in one pass with one buffer of
// about 512 KiB, whatever the file's size.
//
// A name that does not exist, or is not a regular file (a folder, a device, a FIFO), is skipped:
// `record` becomes a new, all-zero record whose NameState tells which, and `listing` keeps what it
// lists. A name whose check fails for another reason fails as an open would. Otherwise `listing`
// takes the open file, and lists every whole record it holds; bytes after the last whole record are
// ignored. `record` gets the name, the last record and the extent of the ranges over all records
// (NaNs take no part in it), and the largest finite range for the plot's scale.
//
// Failures throw TRangeFileError: "File access denied", "File not found", "I/O error %d",
// "Read beyond end of file" (no whole record), "Not enough memory to read this file" (no room
// for the buffer). A failure after the listing took the file leaves the records read before it
// listed.
void ReadPolarFile(const QString &name, TPolarRecord &record, TRawListing &listing,
                   const TReadProgress &progress = {}, const TRecordSink &sink = {});

// The extent of the ranges of `count` records laid out as in a file, folded into min and max
// exactly as a bearing-by-bearing pass in file order would: a value replaces the smallest when
// it is less than or equal to it, and the largest when greater than or equal.
void FoldRangeExtent(const double *records, qsizetype count, double &min, double &max);
