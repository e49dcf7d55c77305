// ufhost's writing: results to standard output, checked, since a result that
// did not arrive is a failed run; messages to standard error, where a failure
// to write leaves nothing better to do.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/ufhost/messages/run_error.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "tools/platform/system_message.h"
#else
#include <unistd.h>
#endif

namespace ombrel::ufhost {

#if defined(_WIN32)
// Whether the disk that holds the file open on `handle` has no room left.
inline bool DiskIsFull(HANDLE handle) {
    std::wstring path(1024, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0 || length >= path.size()) return false;
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return false;
    path.resize(slash + 1);
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr) != 0 && available.QuadPart == 0;
}
#endif

// errno after a failed write to `stream`. The Windows C library leaves
// "Invalid argument" where the system's error has no errno of its own or
// where the system wrote only part of a block (the C library then reads a
// stale last error): a pipe whose reader has gone (ERROR_PIPE_NOT_CONNECTED
// or ERROR_NO_DATA; a write of valid bytes to a pipe fails for no other
// reason), and under Wine a disk that fills up in the middle of a block. For
// those the reason is found from the file itself.
inline int WriteError(std::FILE* stream) {
    const int error = errno;
#if defined(_WIN32)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (error == EINVAL && handle != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(handle);
        if (type == FILE_TYPE_PIPE) return EPIPE;
        if (type == FILE_TYPE_DISK && DiskIsFull(handle)) return ENOSPC;
    }
#else
    static_cast<void>(stream);
#endif
    return error;
}

// All of `text` to the file under `stream`, after what the stream holds;
// false with errno set when a write fails. On POSIX systems a write that a
// signal interrupts (SIGINT, SIGTERM and SIGHUP are caught without
// SA_RESTART, so that a waiting read returns) is made again, and so is one
// that takes only part: the C library's own buffer cannot be trusted with
// that, since a failed flush drops what it held. It is the output converted
// so far, which a stopped run still writes out. On Windows no signal
// interrupts a write, and the stream writes it.
inline bool WriteAll(std::FILE* stream, std::string_view text) {
#if defined(_WIN32)
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
#else
    if (std::fflush(stream) != 0) return false;
    const int descriptor = fileno(stream);
    while (!text.empty()) {
        const ssize_t wrote = ::write(descriptor, text.data(), text.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No file takes nothing of a write but by failing; should one, it
        // is not waited on forever.
        if (wrote == 0) {
            errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
#endif
}

// All of `text`, or RunError::CannotWrite.
inline void Write(std::FILE* stream, std::string_view text, const std::string& name = "<stdout>") {
    if (!text.empty() && !WriteAll(stream, text)) throw RunError::CannotWrite(WriteError(stream), name);
}

// "ufhost: <message>" as a line of its own.
inline void Report(std::FILE* stream, const std::string& message) {
    static_cast<void>(std::fprintf(stream, "ufhost: %s\n", message.c_str()));
}

}  // namespace ombrel::ufhost
