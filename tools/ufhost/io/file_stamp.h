// What a file is at one moment: which file it is, its size, when it last
// changed, and how many names it has. A run that replaces a file compares
// the stamp it took when it opened the file with one taken just before the
// replacement: any write, truncation, rename over it or removal since then
// shows as a difference, and the file is left as it is.
//
// The change time is the system's (st_ctim on Linux, to the nanosecond; on
// Windows the change and last-write times), which every write moves, but
// only as finely as the file system's clock ticks: two writes within one
// tick that leave the size as it was are what a stamp cannot tell apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/ufhost/io/file_system.h"

namespace ombrel::ufhost {

struct FileStamp {
    FileIdentity identity;
    std::int64_t size;
    std::int64_t changeSeconds;
    std::int64_t changeNanoseconds;
    std::int64_t writeTime;  // Windows' last-write time; 0 on Linux, where the change time covers it
    std::uint32_t links;     // hard links: the names the file has
    bool operator==(const FileStamp& other) const {
        // The number of names is no change to the bytes: a backup made
        // as a second name moves it.
        return identity == other.identity && size == other.size && changeSeconds == other.changeSeconds &&
               changeNanoseconds == other.changeNanoseconds && writeTime == other.writeTime;
    }
};

// The stamp of the file open on `descriptor`, or of the file that `path`
// names (its links followed); none, with errno set, where there is none or
// it is no regular file.
std::optional<FileStamp> StampOfDescriptor(int descriptor);
std::optional<FileStamp> StampOfPath(const std::string& path);

}  // namespace ombrel::ufhost
