#include "tools/ufhost/io/file_lock.h"

#include <cerrno>

#include "tools/ufhost/io/stop_request.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace ombrel::ufhost {

#if defined(_WIN32)

LockOutcome LockOpenFile(int descriptor, bool wait, const std::function<void()>& beforeWaiting) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));  // NOLINT(performance-no-int-to-ptr)
    if (file == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return LockOutcome::kFailed;
    }
    // One byte at 2^62: past the end of any file there can be, so that the
    // lock, which Windows enforces on the bytes it covers, keeps no one from
    // the file's own bytes.
    bool told = false;
    for (;;) {
        OVERLAPPED where{};
        where.OffsetHigh = 0x40000000;
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where) != 0) {
            return LockOutcome::kLocked;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
            errno = ENOLCK;
            return LockOutcome::kFailed;
        }
        if (!wait) return LockOutcome::kHeld;
        if (!told) beforeWaiting();
        told = true;
        // A wait in LockFileEx itself would not see a Ctrl-C, whose handler
        // runs on a thread of its own: the lock is asked for again instead,
        // a few times a second, until it is free or the run is stopped.
        if (StopRequested() != 0) return LockOutcome::kStopped;
        Sleep(50);
    }
}

#else

LockOutcome LockOpenFile(int descriptor, bool wait, const std::function<void()>& beforeWaiting) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return LockOutcome::kLocked;
    if (errno != EWOULDBLOCK) return LockOutcome::kFailed;
    if (!wait) return LockOutcome::kHeld;
    beforeWaiting();
    // The stop signals are caught without SA_RESTART: one ends the wait
    // with EINTR.
    while (flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) return LockOutcome::kFailed;
        if (StopRequested() != 0) return LockOutcome::kStopped;
    }
    return LockOutcome::kLocked;
}

#endif

}  // namespace ombrel::ufhost
