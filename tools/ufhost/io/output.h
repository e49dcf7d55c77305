// ufhost's writing: results to standard output, checked, since a result that
// did not arrive is a failed run; messages to standard error, where a failure
// to write leaves nothing better to do.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/ufhost/io/run_error.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#endif

namespace ombrel::ufhost {

// errno after a failed write to `stream`. The Windows C library gives
// "Invalid argument" for a pipe whose reader has gone (the system's error,
// ERROR_PIPE_NOT_CONNECTED or ERROR_NO_DATA, has no errno of its own there,
// and the thread's last error is overwritten by then); a write of valid
// bytes to a pipe fails for no other reason.
inline int WriteError(std::FILE* stream) {
    const int error = errno;
#if defined(_WIN32)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (error == EINVAL && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_PIPE) return EPIPE;
#else
    static_cast<void>(stream);
#endif
    return error;
}

// All of `text`, or RunError::CannotWrite.
inline void Write(std::FILE* stream, std::string_view text, const std::string& name = "<stdout>") {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        throw RunError::CannotWrite(WriteError(stream), name);
    }
}

// "ufhost: <message>" as a line of its own.
inline void Report(std::FILE* stream, const std::string& message) {
    static_cast<void>(std::fprintf(stream, "ufhost: %s\n", message.c_str()));
}

}  // namespace ombrel::ufhost
