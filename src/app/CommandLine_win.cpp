#include "CommandLine.h"

#include <cstdio>

#include <windows.h>

#include <shellapi.h>

namespace {

bool Usable(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

QStringList ArgumentsAfterProgram(int, const char *const *) {
    QStringList arguments;
    int count = 0;
    wchar_t **values = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!values)
        return arguments;
    bool options = true;
    for (int i = 1; i < count; ++i) {
        QString argument = QString::fromWCharArray(values[i]);
        if (argument == QLatin1StringView("--"))
            options = false;
        else if (options && argument == QLatin1StringView("/?"))
            argument = QStringLiteral("--help");
        arguments.append(argument);
    }
    ::LocalFree(values);
    return arguments;
}

std::optional<QString> UnusableArgumentMessage(int, const char *const *) {
    // Names are read from the UTF-16 command line, where every name the system has survives.
    return std::nullopt;
}

void ReachParentConsole() {
    // Started from cmd, a windowed program has no standard output at all: what it writes would
    // be lost. Output sent to a file or a pipe is kept as it is.
    const bool output = Usable(STD_OUTPUT_HANDLE);
    const bool errors = Usable(STD_ERROR_HANDLE);
    if ((output && errors) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output && std::freopen("CONOUT$", "w", stdout))
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!errors && std::freopen("CONOUT$", "w", stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

std::optional<QString> NoDisplayMessage(const QProcessEnvironment &) {
    return std::nullopt;
}

QByteArrayList ToolkitOptions(const QProcessEnvironment &) {
    return {};
}
