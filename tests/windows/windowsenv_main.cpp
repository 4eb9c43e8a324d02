// Runs a program with the environment a Windows session gives it, whatever Wine copied from the
// Linux side: vireon_windowsenv [NAME=VALUE...] -- PROGRAM [ARGUMENTS...]
// Removes DISPLAY, WAYLAND_DISPLAY and every QT_ variable (Wine itself keeps DISPLAY on its Linux
// side, where it reaches the X server), sets each NAME=VALUE given, and runs PROGRAM with the
// ARGUMENTS as they came (in UTF-16) and this program's standard handles. Its exit status is the
// program's; 125 when it could not be started, 2 on a wrong command line.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

bool Stripped(const std::wstring &name) {
    std::wstring upper;
    for (const wchar_t c : name)
        upper += wchar_t(std::towupper(c));
    return upper == L"DISPLAY" || upper == L"WAYLAND_DISPLAY" || upper.starts_with(L"QT_");
}

void StripEnvironment() {
    std::vector<std::wstring> names;
    wchar_t *block = ::GetEnvironmentStringsW();
    for (const wchar_t *entry = block; entry && *entry; entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        const std::size_t equals = text.find(L'=', 1); // "=C:=C:\..." names start with "="
        if (equals != std::wstring::npos && Stripped(text.substr(0, equals)))
            names.push_back(text.substr(0, equals));
    }
    ::FreeEnvironmentStringsW(block);
    for (const std::wstring &name : names)
        ::SetEnvironmentVariableW(name.c_str(), nullptr);
}

// One argument quoted as the C run-time and CommandLineToArgvW read it back.
std::wstring Quoted(const std::wstring &argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

} // namespace

int main() {
    int count = 0;
    wchar_t **values = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    int program = 1;
    while (program < count && std::wstring(values[program]) != L"--")
        ++program;
    if (program + 1 >= count) {
        std::fprintf(stderr,
                     "usage: vireon_windowsenv [NAME=VALUE...] -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    StripEnvironment();
    for (int i = 1; i < program; ++i) {
        const std::wstring setting(values[i]);
        const std::size_t equals = setting.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            return 2;
        ::SetEnvironmentVariableW(setting.substr(0, equals).c_str(),
                                  setting.substr(equals + 1).c_str());
    }
    std::wstring line;
    for (int i = program + 1; i < count; ++i)
        line += (line.empty() ? L"" : L" ") + Quoted(values[i]);
    ::LocalFree(values);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started)) {
        std::fprintf(stderr, "vireon_windowsenv: cannot start the program: error %lu\n",
                     ::GetLastError());
        return 125;
    }
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    return int(status);
}
