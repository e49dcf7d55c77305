/*
 * Asks how wide a terminal is and, on Windows, changes two console settings for the run: the
 * output mode, so that cursor codes work, and the output code page. Each change returns what its
 * restore function needs, so the caller keeps the old state and must hand it back; nothing is
 * remembered here. On other systems the changing and restoring functions do nothing, and only the
 * width is asked for.
 */
#include "tools/ufhost/io/terminal.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace ombrel::ufhost {

#if defined(_WIN32)
TerminalCodes EnableTerminalCodes(std::FILE* stream) {
#if !defined(ENABLE_VIRTUAL_TERMINAL_PROCESSING)
    constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
    TerminalCodes codes;
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // This fails for a handle that is no console, such as a redirected file or a pipe, so such a
    // stream counts as not understanding the codes.
    if (!GetConsoleMode(console, &mode)) {
        codes.understood = false;
    } else if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        codes.understood = SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        if (codes.understood) {
            // Set only once the mode was really changed: a console that had the bit on already
            // keeps null here, and RestoreTerminal leaves it alone.
            codes.console = console;
            codes.restoreMode = mode;
        }
    }
    return codes;
}

void RestoreTerminal(const TerminalCodes& codes) {
    // The console is the shell's too: it gets back the mode it had.
    if (codes.console != nullptr) static_cast<void>(SetConsoleMode(codes.console, codes.restoreMode));
}

int TerminalWidth(std::FILE* stream) {
    if (!IsTerminal(stream)) return 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (!GetConsoleScreenBufferInfo(console, &info)) return 0;
    // Both edges are inclusive: Left 0 and Right 79 make 80 columns.
    return info.srWindow.Right - info.srWindow.Left + 1;
}

unsigned UseUtf8CodePage(std::FILE* stream) {
    if (!IsTerminal(stream)) return 0;
    const UINT before = GetConsoleOutputCP();
    if (before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return 0;
    return before;
}

void RestoreCodePage(unsigned codePage) {
    if (codePage != 0) static_cast<void>(SetConsoleOutputCP(codePage));
}
#else
TerminalCodes EnableTerminalCodes(std::FILE* /*stream*/) { return {}; }
void RestoreTerminal(const TerminalCodes& /*codes*/) {}

int TerminalWidth(std::FILE* stream) {
    winsize size{};
    if (!IsTerminal(stream) || ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

unsigned UseUtf8CodePage(std::FILE* /*stream*/) { return 0; }
void RestoreCodePage(unsigned /*codePage*/) {}
#endif

}  // namespace ombrel::ufhost
