/*
 * Reads a descriptor's bytes either at its own position, which moves along, or from a position
 * kept apart in at_, so that a look ahead leaves the later reading where it was. Either way a read
 * may bring fewer bytes than asked for, and the caller must read again until it gets 0. Ready asks
 * the system about waiting input without taking any of it.
 */
#include "tools/ufhost/io/byte_source.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include "tools/ufhost/io/stop_request.h"

namespace ombrel::ufhost {

long DescriptorSource::Read(char* into, std::size_t most) {
#if defined(_WIN32)
    // _read takes an unsigned count and returns an int: a request for 3 GiB is cut to 1 GiB, which
    // fits both.
    constexpr std::size_t kMost = 1U << 30;
    return _read(descriptor_, into, static_cast<unsigned>(most < kMost ? most : kMost));
#else
    for (;;) {
        const ssize_t got = read(descriptor_, into, most);
        if (got >= 0 || errno != EINTR || StopRequested() != 0) return static_cast<long>(got);
    }
#endif
}

#if defined(_WIN32)
AheadSource::AheadSource(int descriptor) : descriptor_(descriptor), at_(_lseeki64(descriptor, 0, SEEK_CUR)) {}

long AheadSource::Read(char* into, std::size_t most) {
    if (at_ < 0) return 0;
    // No positioned read here: the descriptor is taken there and brought back.
    const std::int64_t was = _lseeki64(descriptor_, 0, SEEK_CUR);
    if (was < 0 || _lseeki64(descriptor_, at_, SEEK_SET) < 0) return -1;
    constexpr std::size_t kMost = 1U << 30;
    const int got = _read(descriptor_, into, static_cast<unsigned>(most < kMost ? most : kMost));
    // Bringing the descriptor back may change errno, so the read's own is kept for the caller.
    const int error = errno;
    if (_lseeki64(descriptor_, was, SEEK_SET) < 0) return -1;
    errno = error;
    if (got > 0) at_ += got;
    return got;
}
#else
AheadSource::AheadSource(int descriptor)
    : descriptor_(descriptor), at_(static_cast<std::int64_t>(lseek(descriptor, 0, SEEK_CUR))) {}

long AheadSource::Read(char* into, std::size_t most) {
    if (at_ < 0) return 0;
    for (;;) {
        // pread leaves the descriptor's position alone: 20 bytes read at 100 only move at_ to 120.
        const ssize_t got = pread(descriptor_, into, most, static_cast<off_t>(at_));
        if (got > 0) at_ += got;
        if (got >= 0 || errno != EINTR || StopRequested() != 0) return static_cast<long>(got);
    }
}
#endif

bool DescriptorSource::Ready() const {
#if defined(_WIN32)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: return true;
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0;
    }
    default: return false;  // a console, or not known: it may wait
    }
#else
    pollfd input{descriptor_, POLLIN, 0};
    // With a timeout of 0 poll does not wait, and no input gives 0.
    return poll(&input, 1, 0) > 0;
#endif
}

}  // namespace ombrel::ufhost
