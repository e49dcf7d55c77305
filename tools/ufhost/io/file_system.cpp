#include "tools/ufhost/io/file_system.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "tools/ufhost/messages/output.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "tools/platform/system_message.h"
#include "tools/platform/wide_text.h"
#else
#include <unistd.h>

#include <vector>
#endif

namespace ombrel::ufhost {

namespace {

constexpr const char* kNotRegular = "not a regular file, which alone -o and --in-place replace";

}  // namespace

#if defined(_WIN32)

using platform::Utf8Text;
using platform::WideText;

int StatusOfPath(const std::string& path, FileStatus& status) { return _wstat64(WideText(path).c_str(), &status); }
int StatusOfDescriptor(int descriptor, FileStatus& status) { return _fstat64(descriptor, &status); }
int OpenForReading(const std::string& path) { return _wopen(WideText(path).c_str(), _O_RDONLY | _O_BINARY); }
int CreateNewFile(const std::string& path) {
    return _wopen(WideText(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
}
void CloseFile(int descriptor) { static_cast<void>(_close(descriptor)); }
void RemoveFile(const std::string& path) {
    // A new file that was given a read-only file's attributes is removed
    // all the same.
    static_cast<void>(SetFileAttributesW(WideText(path).c_str(), FILE_ATTRIBUTE_NORMAL));
    static_cast<void>(_wremove(WideText(path).c_str()));
}

bool MoveOver(const std::string& from, const std::string& to, std::string& why) {
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    why = platform::SystemMessage(GetLastError());
    return false;
}

int SyncFile(int descriptor) {
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));  // NOLINT(performance-no-int-to-ptr)
    if (file == INVALID_HANDLE_VALUE) return EBADF;
    return FlushFileBuffers(file) != 0 ? 0 : EIO;
}

int SyncFolderOf(const std::string& /*path*/) { return 0; }

bool GiveWhatTargetHas(const std::string& target, int /*descriptor*/, const std::string& newFile, std::string& why) {
    const std::wstring from = WideText(target);
    const std::wstring to = WideText(newFile);
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // no file yet: nothing to keep
    // The security first: the attributes may make the new file one that
    // is no longer opened as freely. Its owner and group where the user may
    // give them (as on Linux), else its access list alone.
    constexpr SECURITY_INFORMATION kWhole =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    static_cast<void>(GetFileSecurityW(from.c_str(), kWhole, nullptr, 0, &size));
    std::vector<unsigned char> descriptor(size);
    // A file system without access lists (FAT) has none to give.
    if (size > 0 && GetFileSecurityW(from.c_str(), kWhole, descriptor.data(), size, &size) != 0 &&
        SetFileSecurityW(to.c_str(), kWhole, descriptor.data()) == 0 &&
        SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, descriptor.data()) == 0) {
        why = "cannot give the new file its security: " + platform::SystemMessage(GetLastError());
        return false;
    }
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = attributes & kKept;
    if (SetFileAttributesW(to.c_str(), kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept) == 0) {
        why = "cannot give the new file its attributes: " + platform::SystemMessage(GetLastError());
        return false;
    }
    return true;
}

bool IsSymbolicLink(const std::string& path) {
    // Of the reparse points only the links: a file that the cloud keeps,
    // or one deduplicated, is a reparse point too, and no link.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(WideText(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    static_cast<void>(FindClose(search));
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

bool SameFileName(const std::string& first, const std::string& second) {
    const auto one = IdentityOf(first);
    const auto other = IdentityOf(second);
    if (one && other) return *one == *other;
    const auto full = [](const std::string& path) {
        const std::wstring wide = WideText(path);
        std::wstring text(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1, L'\0');
        text.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(text.size()), text.data(), nullptr));
        return text;
    };
    return CompareStringOrdinal(full(first).c_str(), -1, full(second).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (!WhyNotReplaceable(path).empty()) return std::nullopt;
    const HANDLE file = CreateFileW(WideText(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

bool KeepAs(const std::string& from, const std::string& to, std::string& why) {
    if (CopyFileW(WideText(from).c_str(), WideText(to).c_str(), FALSE) != 0) return true;
    why = platform::SystemMessage(GetLastError());
    return false;
}

// The system resolves the links of a file it opens, and says where it
// found it: a path "\\?\C:\..." or "\\?\UNC\server\...". A name that
// is no file yet is taken as it is, and so is one that -o would refuse: a
// device or a pipe is not opened here (under Wine, opening a pipe waits for
// its other end).
std::string FollowLinks(const std::string& path) {
    if (!WhyNotReplaceable(path).empty()) return path;
    const HANDLE file = CreateFileW(WideText(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    std::wstring found(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, found.data(), static_cast<DWORD>(found.size()), 0);
    if (length >= found.size()) {
        found.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, found.data(), static_cast<DWORD>(found.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= found.size()) return path;
    found.resize(length);
    if (found.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        found = L"\\\\" + found.substr(8);
    } else if (found.rfind(L"\\\\?\\", 0) == 0) {
        found = found.substr(4);
    }
    // No link on the way: the name stays as the user wrote it, for the
    // messages' sake.
    const std::wstring wide = WideText(path);
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr) + 1, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (CompareStringOrdinal(full.c_str(), -1, found.c_str(), -1, TRUE) == CSTR_EQUAL) return path;
    return Utf8Text(found);
}

namespace {

// Whether the last part of `path` is one of the names that Windows keeps for
// its devices in every folder: NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to
// LPT9, CONIN$, CONOUT$, in any case, with or without an extension.
bool NamesADevice(const std::wstring& path) {
    if (path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"//./", 0) == 0) return true;  // the device namespace
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    name.resize(std::min(name.size(), name.find(L'.')));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
    constexpr const wchar_t* kDevices[] = {L"NUL", L"CON", L"PRN", L"AUX", L"CONIN$", L"CONOUT$"};
    if (std::any_of(std::begin(kDevices), std::end(kDevices), [&](const wchar_t* device) { return name == device; })) {
        return true;
    }
    return name.size() == 4 && (name.rfind(L"COM", 0) == 0 || name.rfind(L"LPT", 0) == 0) && name[3] >= L'1' &&
           name[3] <= L'9';
}

}  // namespace

std::string WhyNotReplaceable(const std::string& path) {
    const std::wstring wide = WideText(path);
    if (NamesADevice(wide)) return kNotRegular;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Wine answers "invalid parameter" for what Unix has there but
        // Windows has no word for (a FIFO, a device such as /dev/null),
        // which must not be opened to be asked: a FIFO's open waits for a
        // reader. No file yet, or one that making the new file will say
        // why of, is left to that.
        return GetLastError() == ERROR_INVALID_PARAMETER ? kNotRegular : std::string();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return SystemReason(EISDIR);
    // Asked of the file itself, opened for no access at all: a pipe, or what
    // Wine shows of a Unix FIFO or device, is no disk file.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    const DWORD type = GetFileType(handle);
    static_cast<void>(CloseHandle(handle));
    return type == FILE_TYPE_DISK ? std::string() : kNotRegular;
}

#else

int StatusOfPath(const std::string& path, FileStatus& status) { return stat(path.c_str(), &status); }
int StatusOfDescriptor(int descriptor, FileStatus& status) { return fstat(descriptor, &status); }
int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY); }
int CreateNewFile(const std::string& path) { return open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666); }
void CloseFile(int descriptor) { static_cast<void>(close(descriptor)); }
void RemoveFile(const std::string& path) { static_cast<void>(std::remove(path.c_str())); }

bool MoveOver(const std::string& from, const std::string& to, std::string& why) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    why = SystemReason(errno);
    return false;
}

int SyncFile(int descriptor) { return fsync(descriptor) == 0 ? 0 : errno; }

namespace {

// The folder part of a path ("." for a bare name) and its last part.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
std::string LastPartOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int SyncFolderOf(const std::string& path) {
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return errno;
    // A file system that cannot sync a folder (EINVAL) writes its renames
    // as it makes them, or not at all: there is nothing more to ask of it.
    const int error = fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
    static_cast<void>(close(folder));
    return error;
}

bool GiveWhatTargetHas(const std::string& target, int descriptor, const std::string& /*newFile*/, std::string& why) {
    FileStatus status {};
    if (StatusOfPath(target, status) != 0) return true;  // no file yet: nothing to keep
    // The owner first: a change of owner clears the set-ID bits that the
    // mode then gives back.
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0 && (errno != EPERM || geteuid() == 0)) {
        why = "cannot give the new file its owner: " + SystemReason(errno);
        return false;
    }
    if (fchmod(descriptor, status.st_mode & 07777) != 0) {
        why = "cannot give the new file its mode: " + SystemReason(errno);
        return false;
    }
    return true;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool SameFileName(const std::string& first, const std::string& second) {
    const auto one = IdentityOf(first);
    const auto other = IdentityOf(second);
    if (one && other) return *one == *other;
    if (LastPartOf(first) != LastPartOf(second)) return false;
    const auto folder = IdentityOf(FolderOf(first));
    return folder ? folder == IdentityOf(FolderOf(second)) : FolderOf(first) == FolderOf(second);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool KeepAs(const std::string& from, const std::string& to, std::string& why) {
    if (unlink(to.c_str()) != 0 && errno != ENOENT) {
        why = SystemReason(errno);
        return false;
    }
    if (link(from.c_str(), to.c_str()) == 0) return true;
    const int in = open(from.c_str(), O_RDONLY);
    const int out = in < 0 ? -1 : open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    bool copied = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0) break;
        copied = got > 0 && write(out, buffer, static_cast<std::size_t>(got)) == got;
    }
    struct stat status {};
    if (copied && fstat(in, &status) == 0) static_cast<void>(fchmod(out, status.st_mode & 07777));
    // On the disk before the file it keeps is replaced, as a second name
    // is once the folder is synced.
    if (copied && fsync(out) != 0) copied = false;
    const int error = errno;
    if (out >= 0 && close(out) != 0) copied = false;
    if (in >= 0) static_cast<void>(close(in));
    if (copied) return true;
    why = SystemReason(error);
    if (out >= 0) static_cast<void>(unlink(to.c_str()));
    return false;
}

std::string FollowLinks(const std::string& path) {
    // As many links as the system follows in one name before it gives up.
    constexpr int kMostLinks = 40;
    std::string current = path;
    std::vector<char> text(4096);
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        ssize_t length = 0;
        while ((length = readlink(current.c_str(), text.data(), text.size())) >= 0 &&
               static_cast<std::size_t>(length) == text.size()) {
            text.resize(text.size() * 2);  // perhaps cut short: read it again with room
        }
        if (length < 0) return {};
        const std::string target(text.data(), static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        if ((!target.empty() && target.front() == '/') || slash == std::string::npos) {
            current = target;
        } else {
            current.resize(slash + 1);
            current += target;
        }
    }
    errno = ELOOP;
    return {};
}

std::string WhyNotReplaceable(const std::string& path) {
    FileStatus status {};
    if (StatusOfPath(path, status) != 0) return {};
    if (S_ISDIR(status.st_mode)) return SystemReason(EISDIR);
    return S_ISREG(status.st_mode) ? std::string() : kNotRegular;
}

#endif

}  // namespace ombrel::ufhost
