#pragma once

#include <QString>

// The FileVersion text of the running program, for the caption. On Windows it is read from the
// executable's own version resource (the string table of the first translation it lists), and is
// empty for an executable without one; elsewhere programs carry no such resource and it is the
// build's version. (ProgramVersion_posix.cpp, ProgramVersion_win.cpp.)
QString ProgramFileVersion();
