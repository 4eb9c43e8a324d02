// A program that writes range files, as the programs that record them do on Windows, to show
// that the file Vireon shows never stands in its way. One step per run:
//   vireon_writer replace FILE SOURCE   a copy of SOURCE written beside FILE, then moved over it
//                                       (MoveFileExW with MOVEFILE_REPLACE_EXISTING)
//   vireon_writer delete FILE           DeleteFileW; the name must be free at once
//   vireon_writer create FILE SOURCE    a new FILE with the contents of SOURCE
//   vireon_writer hold FILE SHARING     FILE opened for reading and writing, sharing none, read,
//                                       write, delete or all, and a byte written at its end and
//                                       cut off again
// Names are read in UTF-16. Exit status 0 when the step worked; 1 with the system's error number
// on standard error when it failed; 2 on a wrong command line.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

int Failed(const char *step) {
    std::fprintf(stderr, "vireon_writer: %s failed: error %lu\n", step, ::GetLastError());
    return 1;
}

bool Sharing(const std::wstring &name, DWORD &sharing) {
    if (name == L"none")
        sharing = 0;
    else if (name == L"read")
        sharing = FILE_SHARE_READ;
    else if (name == L"write")
        sharing = FILE_SHARE_WRITE;
    else if (name == L"delete")
        sharing = FILE_SHARE_DELETE;
    else if (name == L"all")
        sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    else
        return false;
    return true;
}

int Hold(const std::wstring &file, DWORD sharing) {
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, sharing,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed("open");
    LARGE_INTEGER size{};
    DWORD written = 0;
    const bool done =
        ::GetFileSizeEx(handle, &size) && ::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) &&
        ::WriteFile(handle, "x", 1, &written, nullptr) && written == 1 &&
        ::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
    const int status = done ? 0 : Failed("write");
    ::CloseHandle(handle);
    return status;
}

} // namespace

int main() {
    int count = 0;
    wchar_t **values = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (count < 3) {
        std::fprintf(stderr, "usage: vireon_writer replace|delete|create|hold FILE [ARGUMENT]\n");
        return 2;
    }
    const std::wstring step(values[1]);
    const std::wstring file(values[2]);
    const std::wstring argument(count > 3 ? values[3] : L"");
    if (step == L"replace" && count == 4) {
        const std::wstring temporary = file + L".writing";
        if (!::CopyFileW(argument.c_str(), temporary.c_str(), FALSE))
            return Failed("copy");
        if (!::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING))
            return Failed("replace");
        return 0;
    }
    if (step == L"delete" && count == 3) {
        if (!::DeleteFileW(file.c_str()))
            return Failed("delete");
        if (::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::fprintf(stderr, "vireon_writer: the deleted name is still there\n");
            return 1;
        }
        return 0;
    }
    if (step == L"create" && count == 4)
        return ::CopyFileW(argument.c_str(), file.c_str(), TRUE) ? 0 : Failed("create");
    DWORD sharing = 0;
    if (step == L"hold" && count == 4 && Sharing(argument, sharing))
        return Hold(file, sharing);
    std::fprintf(stderr, "vireon_writer: wrong command line\n");
    return 2;
}
