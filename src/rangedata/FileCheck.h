#pragma once

#include <QString>

// What a listed name turned out to be before it was read.
enum class TNameState {
    Regular,  // a regular file (or a link to one): it is read
    Missing,  // nothing of that name, or the name is empty: skipped
    NotAFile, // a folder, a device, a FIFO or a socket: skipped
    Failed,   // the check itself failed (no search right on a folder, an I/O error, a name too
              // long): read like a failed open
};

struct TNameCheck {
    TNameState State = TNameState::Regular;
    int Error = 0; // the system's error number when State is Failed
};

// Looks up `name`, following symbolic links. A dangling link and a path through a regular file
// count as missing. (In FileAccess_posix.cpp and FileAccess_win.cpp.)
TNameCheck CheckRangeFileName(const QString &name);
