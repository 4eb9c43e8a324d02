#pragma once

#include <QString>

// The baseline: what the system alone takes to hand over a file's bytes. A loop of read() calls
// into `buffer` (reused, so it stays in the processor's cache) until the end of the file.
// Returns the number of bytes read, or -1 when the file cannot be read.
qint64 PlainReadLoop(const QString &path, char *buffer, qint64 bufferBytes);
