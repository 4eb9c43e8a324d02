// Ends the Windows session for one program as Windows does at log-off, one step per run:
//   vireon_endsession query CAPTION_END   WM_QUERYENDSESSION to the shown window whose caption
//                                         ends in CAPTION_END; prints the answer (1: it may end)
//   vireon_endsession end CAPTION_END     WM_ENDSESSION (the session ends) to that window
// Exit status 0 when the window answered, 1 when there is no such window or it did not answer
// within 30 seconds, 2 on a wrong command line.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct TSearch {
    std::wstring CaptionEnd;
    HWND Found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto *search = reinterpret_cast<TSearch *>(data);
    wchar_t caption[512];
    const int length = ::GetWindowTextW(window, caption, 512);
    if (::IsWindowVisible(window) &&
        std::wstring(caption, std::size_t(length)).ends_with(search->CaptionEnd)) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring Wide(const char *text) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(std::size_t(length > 0 ? length - 1 : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return wide;
}

} // namespace

int main(int argc, char **argv) {
    const bool query = argc == 3 && std::strcmp(argv[1], "query") == 0;
    if (argc != 3 || (!query && std::strcmp(argv[1], "end") != 0)) {
        std::fprintf(stderr, "usage: vireon_endsession query|end CAPTION_END\n");
        return 2;
    }
    TSearch search{Wide(argv[2])};
    ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (!search.Found) {
        std::fprintf(stderr, "vireon_endsession: no shown window's caption ends in \"%s\"\n",
                     argv[2]);
        return 1;
    }
    DWORD_PTR answer = 0;
    const UINT message = query ? WM_QUERYENDSESSION : WM_ENDSESSION;
    const WPARAM ending = query ? 0 : TRUE;
    if (!::SendMessageTimeoutW(search.Found, message, ending, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                               &answer)) {
        std::fprintf(stderr, "vireon_endsession: the window did not answer (error %lu)\n",
                     ::GetLastError());
        return 1;
    }
    if (query)
        std::printf("%d\n", int(answer));
    return 0;
}
