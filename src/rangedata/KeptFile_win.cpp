/*
 * Keeps a range file on Windows by name and identity. The constructor records the open file's
 * volume serial and file index, and settle closes the descriptor. Each later readAt reopens the
 * name, compares identities and reads only on a match.
 */
#include "KeptFile.h"

#include "FileAccess.h"

#include <io.h>
#include <utility>
#include <windows.h>

namespace {

// Known is false when the handle or its information cannot be obtained.
struct TIdentity {
    bool Known = false;
    quint64 Volume = 0;
    quint64 Index = 0;
};

TIdentity IdentityOf(int file) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    return {true, info.dwVolumeSerialNumber,
            (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

TKeptFile::TKeptFile(int file, const QString &name)
    : FFile(file)
    , FKept(file >= 0)
    , FName(name) {
    const TIdentity identity = IdentityOf(file);
    if (!identity.Known)
        return;
    FVolume = identity.Volume;
    FIndex = identity.Index;
}

TKeptFile::~TKeptFile() {
    close();
}

TKeptFile::TKeptFile(TKeptFile &&other) noexcept
    : FFile(std::exchange(other.FFile, -1))
    , FKept(std::exchange(other.FKept, false))
    , FName(std::move(other.FName))
    , FVolume(other.FVolume)
    , FIndex(other.FIndex) {}

TKeptFile &TKeptFile::operator=(TKeptFile &&other) noexcept {
    if (this != &other) {
        close();
        FFile = std::exchange(other.FFile, -1);
        FKept = std::exchange(other.FKept, false);
        FName = std::move(other.FName);
        FVolume = other.FVolume;
        FIndex = other.FIndex;
    }
    return *this;
}

void TKeptFile::close() {
    CloseRangeFile(FFile);
    FFile = -1;
    FKept = false;
}

// FKept stays true, so readAt goes on reopening the name; close clears it.
void TKeptFile::settle() {
    CloseRangeFile(FFile);
    FFile = -1;
}

qint64 TKeptFile::readAt(void *buffer, qint64 bytes, qint64 offset) const {
    if (FFile >= 0)
        return ReadAt(FFile, buffer, bytes, offset);
    // This is false after close or after a failed open, so no reopening is tried.
    if (!FKept)
        return -1;
    const TOpenedFile opened = OpenRangeFile(FName);
    if (opened.File < 0)
        return -1;
    const TIdentity identity = IdentityOf(opened.File);
    qint64 got = -1;
    // Another file now under the name has a different index, so the read returns -1 rather than
    // its bytes.
    if (identity.Known && identity.Volume == FVolume && identity.Index == FIndex)
        got = ReadAt(opened.File, buffer, bytes, offset);
    CloseRangeFile(opened.File);
    return got;
}
