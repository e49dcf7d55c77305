// Whether a stream is a terminal, and which, and whether it understands the
// cursor codes that rewrite a line: the same questions on either system.
#pragma once

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ombrel::ufhost {

inline bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// Whether both streams are terminals, and the same one.
inline bool SameTerminal(std::FILE* a, std::FILE* b) {
    if (!IsTerminal(a) || !IsTerminal(b)) return false;
#if defined(_WIN32)
    return true;  // one console per process
#else
    struct stat first {};
    struct stat second {};
    return fstat(fileno(a), &first) == 0 && fstat(fileno(b), &second) == 0 && first.st_rdev == second.st_rdev;
#endif
}

// Readies a terminal stream for "\033[K" (erase to the end of the line) and
// says whether it now takes it. A Unix terminal always does. A Windows
// console does once virtual-terminal processing is on, which is asked for
// here and which RestoreTerminal turns off again; a console too old for it
// would print the code as text, so the caller rewrites its line with blanks.
struct TerminalCodes {
    bool understood = true;
    void* console = nullptr;        // the console whose mode was changed, or null
    unsigned long restoreMode = 0;  // its mode before
};
TerminalCodes EnableTerminalCodes(std::FILE* stream);
void RestoreTerminal(const TerminalCodes& codes);

// How many columns wide the terminal that a stream writes to is: 0 when it
// is no terminal, or does not say.
int TerminalWidth(std::FILE* stream);

// A Windows console shows UTF-8 as text only under the UTF-8 code page: it
// is set for the console of a terminal stream, and RestoreCodePage sets back
// the one before (0: none was changed). Elsewhere the bytes go out as they
// are, and nothing changes.
unsigned UseUtf8CodePage(std::FILE* stream);
void RestoreCodePage(unsigned codePage);

}  // namespace ombrel::ufhost
