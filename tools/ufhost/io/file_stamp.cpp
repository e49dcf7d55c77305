/*
 * Takes a snapshot of a regular file's identity, size, times and link count, to be compared with
 * another taken later. The descriptor and path entries each ask the system about the file and pass
 * the result to one shared helper, which refuses a folder and fills in the stamp. A descriptor
 * keeps to the file it has open, while a path is looked up anew, so after a rename over the name
 * the two show different identities.
 */
#include "tools/ufhost/io/file_stamp.h"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "tools/platform/wide_text.h"
#else
#include <sys/stat.h>
#endif

namespace ombrel::ufhost {

#if defined(_WIN32)

namespace {

std::optional<FileStamp> StampOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    // The first query has no change time, so the second is needed as well; if either fails there
    // is no stamp.
    if (GetFileInformationByHandle(file, &information) == 0 ||
        GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == 0) {
        errno = EIO;
        return std::nullopt;
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return std::nullopt;
    }
    // The high half is widened before the shift, since 32 bits cannot be shifted by 32: high 1 and
    // low 5 give 4294967301.
    const auto high = [](DWORD high, DWORD low) {
        return static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
    };
    // ChangeTime is a single count of 100-nanosecond steps, kept whole in changeSeconds, so
    // changeNanoseconds stays 0.
    return FileStamp{{information.dwVolumeSerialNumber, static_cast<std::uint64_t>(high(information.nFileIndexHigh,
                                                                                          information.nFileIndexLow))},
                     high(information.nFileSizeHigh, information.nFileSizeLow),
                     basic.ChangeTime.QuadPart,
                     0,
                     high(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime),
                     static_cast<std::uint32_t>(information.nNumberOfLinks)};
}

}  // namespace

std::optional<FileStamp> StampOfDescriptor(int descriptor) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));  // NOLINT(performance-no-int-to-ptr)
    if (file == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return StampOfHandle(file);
}

std::optional<FileStamp> StampOfPath(const std::string& path) {
    // Asked first, so that a pipe or device is turned away before the open below.
    if (!WhyNotReplaceable(path).empty()) {
        errno = EINVAL;
        return std::nullopt;
    }
    // Opened for its attributes alone and shared in full, so that others can go on reading,
    // writing or deleting the file.
    const HANDLE file = CreateFileW(platform::WideText(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ENOENT;
        return std::nullopt;
    }
    auto stamp = StampOfHandle(file);
    static_cast<void>(CloseHandle(file));
    return stamp;
}

#else

namespace {

std::optional<FileStamp> StampOfStatus(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    // An inode number is unique only within its device, so the identity needs both.
    return FileStamp{{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
                     static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_ctim.tv_sec),
                     static_cast<std::int64_t>(status.st_ctim.tv_nsec),
                     0,
                     static_cast<std::uint32_t>(status.st_nlink)};
}

}  // namespace

std::optional<FileStamp> StampOfDescriptor(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return std::nullopt;
    return StampOfStatus(status);
}

std::optional<FileStamp> StampOfPath(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
}

#endif

}  // namespace ombrel::ufhost
