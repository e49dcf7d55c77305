// Whether a stream is a terminal, and which: the same question on either
// system.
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

}  // namespace ombrel::ufhost
