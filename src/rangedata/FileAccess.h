#pragma once

#include "FileCheck.h"

#include <QString>
#include <QtGlobal>

// The system's side of reading range files, one file per platform (FileAccess_posix.cpp,
// FileAccess_win.cpp). An open file is an int: a POSIX descriptor, or on Windows a C run-time
// descriptor that owns a handle opened with sharing for reading, writing and deletion, so that
// the program writing a file can keep it open, and replace it, while it is listed here.

struct TOpenedFile {
    int File = -1;       // -1 when the open failed
    int Error = 0;       // the system's error number when it failed
    bool Regular = true; // false for a FIFO, a device or a folder opened in its place
    qint64 Size = 0;     // the size at the open
};

// Opens `name` for reading only. A FIFO that appeared in its place does not block the open.
TOpenedFile OpenRangeFile(const QString &name);

// Tells the system that the file is read from start to end (a hint; nothing when unsupported).
void AdviseSequentialRead(int file);

void CloseRangeFile(int file);

// Reads up to `bytes` bytes at `offset`; returns how many the file held, or -1 with the system's
// error number in *error (when given) if nothing could be read.
qint64 ReadAt(int file, void *buffer, qint64 bytes, qint64 offset, int *error = nullptr);

// The message for a failed check, open or read with the system's error number `error`:
// "File access denied", "File not found" or "I/O error %d".
QString FileErrorMessage(int error);
