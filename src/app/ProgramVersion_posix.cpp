/*
 * Returns the version text compiled into the build, read as Latin-1.
 */
#include "ProgramVersion.h"

#include "Version.h"

QString ProgramFileVersion() {
    return QString::fromLatin1(vireon::FileVersion);
}
