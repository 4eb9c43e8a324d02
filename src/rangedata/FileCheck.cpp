/*
 * Sorts a path already in the system's bytes, via stat following links, into regular, missing, not
 * a file, or failed with its errno.
 */
#include "FileCheck.h"

#include <cerrno>

#include <sys/stat.h>

TNameCheck CheckRangeFileName(const QByteArray &path) {
    if (path.isEmpty())
        return {TNameState::Missing, 0};
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {TNameState::Missing, 0};
        return {TNameState::Failed, error};
    }
    return {S_ISREG(info.st_mode) ? TNameState::Regular : TNameState::NotAFile, 0};
}
