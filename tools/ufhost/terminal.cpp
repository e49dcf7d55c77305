/*
 * Switches a Windows console to interpreting escape sequences and later puts its old mode back; on
 * other systems both calls change nothing. The codes returned by the first call carry what the
 * second needs.
 */
#include "tools/ufhost/terminal.h"

#if defined(_WIN32)
#include <windows.h>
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
    // This fails for a stream that is no console, such as a file or a pipe.
    if (!GetConsoleMode(console, &mode)) {
        codes.understood = false;
    } else if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        codes.understood = SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        if (codes.understood) {
            // Recorded only when the mode was really changed, so RestoreTerminal leaves a console
            // alone that had the mode already.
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
#else
TerminalCodes EnableTerminalCodes(std::FILE* /*stream*/) { return {}; }
void RestoreTerminal(const TerminalCodes& /*codes*/) {}
#endif

}  // namespace ombrel::ufhost
