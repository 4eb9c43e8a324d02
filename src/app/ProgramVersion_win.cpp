/*
 * Finds the running executable's path, loads its version resource and takes the first translation
 * it lists. It then returns the FileVersion string of that translation's string table. Any step
 * that fails gives an empty string.
 */
#include "ProgramVersion.h"

#include <vector>

#include <windows.h>

namespace {

QString ExecutablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A null module names the executable itself. A length equal to the buffer size means the
        // path was cut short, so the buffer doubles (260, 520, …) and is tried again, giving up at
        // 32768 characters.
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return QString::fromWCharArray(path.data(), int(length));
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}

} // namespace

QString ProgramFileVersion() {
    const std::wstring path = ExecutablePath().toStdWString();
    if (path.empty())
        return {};
    DWORD unused = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &unused);
    if (size == 0)
        return {};
    std::vector<char> data(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};

    struct TTranslation {
        WORD Language;
        WORD CodePage;
    };
    void *found = nullptr;
    UINT bytes = 0;
    // Fewer bytes than one language and code-page pair means there is no translation to use.
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &found, &bytes) ||
        bytes < sizeof(TTranslation))
        return {};
    const auto *first = static_cast<const TTranslation *>(found);
    // Each field is written as four lowercase hex digits, so language 0x0409 with code page 0x04b0
    // gives "040904b0".
    const QString key = QStringLiteral("\\StringFileInfo\\%1%2\\FileVersion")
                            .arg(first->Language, 4, 16, QLatin1Char('0'))
                            .arg(first->CodePage, 4, 16, QLatin1Char('0'));
    if (!::VerQueryValueW(data.data(), key.toStdWString().c_str(), &found, &bytes) || bytes == 0)
        return {};
    // The length counts characters, with the closing nul.
    const auto *text = static_cast<const wchar_t *>(found);
    UINT length = 0;
    // Stops at the first nul or at the reported count, whichever comes first, so the nul is never
    // part of the text.
    while (length < bytes && text[length] != L'\0')
        ++length;
    return QString::fromWCharArray(text, int(length));
}
