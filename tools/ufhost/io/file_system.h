// Files by the UTF-8 names that ufhost holds, on either system: on Windows
// each name goes to the system's UTF-16 calls (the ANSI ones would turn
// every character outside the code page into '?'), and sizes and offsets
// are 64 bits everywhere, so that a file over 2 GiB opens and grows on the
// 32-bit builds too (the Linux builds have _FILE_OFFSET_BITS=64).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ombrel::ufhost {

// What ends a folder's part of a path.
#if defined(_WIN32)
inline constexpr const char* kFolderSeparators = "/\\:";
#else
inline constexpr const char* kFolderSeparators = "/";
#endif

#if defined(_WIN32)
using FileStatus = struct _stat64;
#else
using FileStatus = struct stat;
#endif

// 0, or -1 with errno set.
int StatusOfPath(const std::string& path, FileStatus& status);
int StatusOfDescriptor(int descriptor, FileStatus& status);

// Which file a name names, whatever the name: two names for one file (x
// and ./x, a link and its file) have one identity.
struct FileIdentity {
    std::uint64_t device;
    std::uint64_t file;
    bool operator==(const FileIdentity&) const = default;
};
// None for a name that names no file, or no file that -o could replace
// (which is not opened to ask: under Wine a pipe's open waits).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A descriptor, or -1 with errno set.
int OpenForReading(const std::string& path);
// A new file, for writing only; fails with EEXIST where there is one.
int CreateNewFile(const std::string& path);
void CloseFile(int descriptor);
// Removes a file of the run's own making, read-only or not; whether it went
// is no concern of the caller's.
void RemoveFile(const std::string& path);
// `from` takes the place of `to`; false, with the system's reason in `why`,
// if it cannot. On Windows the move is written through to the disk before
// it returns; on Linux SyncFolderOf(to) does that.
bool MoveOver(const std::string& from, const std::string& to, std::string& why);

// The file's bytes, written to the disk before this returns (fsync, or
// FlushFileBuffers); 0, or the errno value of why they could not be.
int SyncFile(int descriptor);
// The folder that holds `path`, synced after a rename in it, so that the
// rename itself outlasts a power cut; 0 or an errno value. On Windows 0:
// MoveOver's move is written through.
int SyncFolderOf(const std::string& path);

// Whether a file open for reading can be replaced while it stays open:
// on Linux it can (the reader keeps the old file), on Windows it cannot.
#if defined(_WIN32)
inline constexpr bool kOpenFileCanBeReplaced = false;
#else
inline constexpr bool kOpenFileCanBeReplaced = true;
#endif

// Gives the new file `newFile`, open for writing on `descriptor`, what the
// file `target` has besides its bytes, before it takes its place. On Linux
// the owner and group, where the user may give them (a user who is not
// root may not give a file to another: then the new file stays the user's),
// and the mode with its set-ID and sticky bits. On Windows the attributes
// (read-only, hidden, system, archive, not indexed: Windows itself refuses
// to replace a read-only file, Wine does not) and the security descriptor,
// with its owner and group where the user may give them, else its access
// list alone. False, with the system's reason in `why`, for anything else
// it cannot give.
bool GiveWhatTargetHas(const std::string& target, int descriptor, const std::string& newFile, std::string& why);

// Whether the name `path` is itself a symbolic link (on Windows a symbolic
// link or a junction), whatever it names.
bool IsSymbolicLink(const std::string& path);

// Whether two names name one file: the same identity where both name a
// file; where either names none yet, the same folder and the same name in
// it (on Windows in any case of letters), so that a name that a run would
// create is told from the others as well.
bool SameFileName(const std::string& first, const std::string& second);

// A second name `to` for the file `from`, where the file system has them,
// else a copy of its bytes and mode; a file named `to` is replaced. False,
// with the system's reason in `why`, if it cannot.
bool KeepAs(const std::string& from, const std::string& to, std::string& why);

// The file that `path` names once its symbolic links are followed, each
// link's text read relative to the link's own folder, as the system reads
// it; the last one need not exist yet. Empty, with errno set, on a loop of
// links or a link that cannot be read. On Windows the path as it is.
std::string FollowLinks(const std::string& path);

// Why -o or --in-place cannot replace what `path` names, in words for a message: a
// folder, a device (on Windows NUL, CON, COM1 and the like, whatever the
// folder or extension), a pipe. Empty for a regular file or a name that is
// no file yet.
std::string WhyNotReplaceable(const std::string& path);

}  // namespace ombrel::ufhost
