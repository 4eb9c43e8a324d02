#include "FileFollower.h"

#include <QDir>

#include <windows.h>

namespace {

qint64 Ticks(const FILETIME &time) {
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

} // namespace

TFileFollower::TDiskState TFileFollower::StateOf(const QString &path) {
    // No access asked for: only the file's facts are read, and a writer holding it open with no
    // sharing at all does not stop that.
    const HANDLE handle =
        ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return {};
    // Times in ticks of 100 ns; the creation time stands for the status change, which Windows
    // does not keep: a file replaced by another under the same name has a new index and creation.
    return {true,
            quint64(info.dwVolumeSerialNumber),
            (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
            Ticks(info.ftLastWriteTime) * 100,
            Ticks(info.ftCreationTime) * 100};
}
