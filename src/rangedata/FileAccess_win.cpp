#include "FileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The name as Windows takes it: backslashes, and past MAX_PATH the "\\?\" form, which lifts the
// limit for absolute names.
std::wstring SystemName(const QString &name) {
    QString native = QDir::toNativeSeparators(name);
    if (native.size() >= MAX_PATH && !native.startsWith(QLatin1StringView("\\\\"))) {
        native = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
        native.prepend(QStringLiteral("\\\\?\\"));
    } else if (native.size() >= MAX_PATH && !native.startsWith(QLatin1StringView("\\\\?\\"))) {
        native = QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    }
    return native.toStdWString();
}

// The errors that say the name reaches no file: besides a missing file or folder, a network
// name whose server or share is not there (Windows answers "\\server\share\f.bin" on an
// absent server with one of these, depending on the network providers installed).
bool NameNotFound(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_DEV_TYPE:
    case ERROR_NETNAME_DELETED:
    case ERROR_NO_NET_OR_BAD_PATH:
        return true;
    default:
        return false;
    }
}

HANDLE HandleOf(int file) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(file));
}

} // namespace

TNameCheck CheckRangeFileName(const QString &name) {
    if (name.isEmpty())
        return {TNameState::Missing, 0};
    const DWORD attributes = ::GetFileAttributesW(SystemName(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (NameNotFound(error))
            return {TNameState::Missing, 0};
        return {TNameState::Failed, int(error)};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {TNameState::NotAFile, 0};
    return {TNameState::Regular, 0};
}

TOpenedFile OpenRangeFile(const QString &name) {
    TOpenedFile opened;
    // Others may go on reading, writing, renaming and deleting the file while it is open here.
    const HANDLE handle =
        ::CreateFileW(SystemName(name).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.Error = int(::GetLastError());
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        opened.Regular = false;
    } else {
        opened.Size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    }
    opened.File = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (opened.File < 0) {
        ::CloseHandle(handle);
        opened.Error = ERROR_TOO_MANY_OPEN_FILES;
    }
    return opened;
}

void AdviseSequentialRead(int) {
    // Asked for at the open (FILE_FLAG_SEQUENTIAL_SCAN).
}

void CloseRangeFile(int file) {
    if (file >= 0)
        ::_close(file); // closes the handle as well
}

qint64 ReadAt(int file, void *buffer, qint64 bytes, qint64 offset, int *error) {
    const HANDLE handle = HandleOf(file);
    qint64 done = 0;
    while (done < bytes) {
        const qint64 at = offset + done;
        OVERLAPPED position{};
        position.Offset = DWORD(quint64(at) & 0xffffffffu);
        position.OffsetHigh = DWORD(quint64(at) >> 32);
        const DWORD want = DWORD(std::min<qint64>(bytes - done, 1 << 30));
        DWORD got = 0;
        if (!::ReadFile(handle, static_cast<char *>(buffer) + done, want, &got, &position)) {
            const DWORD failure = ::GetLastError();
            if (failure == ERROR_HANDLE_EOF)
                break;
            if (done > 0)
                return done;
            if (error)
                *error = int(failure);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

QString FileErrorMessage(int error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("File access denied");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("File not found");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}
