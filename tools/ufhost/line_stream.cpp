#include "tools/ufhost/line_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include "tools/ufhost/output.h"

namespace ombrel::ufhost {

namespace {

constexpr std::size_t kChunk = 1 << 20;

long ReadSome(int descriptor, char* into, std::size_t most) {
#if defined(_WIN32)
    return _read(descriptor, into, static_cast<unsigned>(most));
#else
    for (;;) {
        const ssize_t got = read(descriptor, into, most);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
#endif
}

}  // namespace

LineReader::LineReader(int descriptor, std::function<void()> beforeWaiting)
    : descriptor_(descriptor), beforeWaiting_(std::move(beforeWaiting)) {}

bool LineReader::NextAfterRefill(std::string_view& text, std::string_view& ending) {
    for (;;) {
        if (!Refill()) break;
        if (FindLineEnd()) {
            TakeLine(searchFrom_, text, ending);
            return true;
        }
    }
    // Refill moved what was left to the front of the buffer.
    if (at_ == size_) return false;
    // The last line, without an ending: a lone "\r" at its end is its own.
    text = std::string_view(data_.get() + at_, size_ - at_);
    ending = std::string_view();
    MoveToNextLine(size_);
    return true;
}

bool LineReader::InputReady() const {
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
    return poll(&input, 1, 0) > 0;
#endif
}

bool LineReader::Refill() {
    if (ended_) return false;
    // What is left of the buffer, the start of a line, moves to its front;
    // the buffer grows only for a line that does not fit beside a chunk.
    const std::size_t kept = size_ - at_;
    if (capacity_ < kept + kChunk) {
        const std::size_t capacity = std::max(2 * kChunk, 2 * kept);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept != 0) std::memcpy(grown.get(), data_.get() + at_, kept);
        data_ = std::move(grown);
        capacity_ = capacity;
    } else if (kept != 0 && at_ != 0) {
        std::memmove(data_.get(), data_.get() + at_, kept);
    }
    searchFrom_ -= at_;
    at_ = 0;
    size_ = kept;
    if (beforeWaiting_ && !InputReady()) beforeWaiting_();
    const long got = ReadSome(descriptor_, data_.get() + size_, capacity_ - size_);
    if (got <= 0) {
        ended_ = true;
        error_ = got < 0 ? errno : 0;
        return false;
    }
    size_ += static_cast<std::size_t>(got);
    return true;
}

BlockWriter::BlockWriter(std::FILE* stream, bool eachLine)
    // Below kBlock before each line, then at most kBlock of text, or
    // kInPlace, and two bytes of ending.
    : stream_(stream), eachLine_(eachLine), buffer_(2 * kBlock + kInPlace) {}

void BlockWriter::WriteAlone(std::string_view piece) { Write(stream_, piece); }

void BlockWriter::Flush() {
    Write(stream_, std::string_view(buffer_.data(), used_));
    used_ = 0;
    if (std::fflush(stream_) != 0) throw OutputFailed(errno);
}

std::string ShownLine(std::string_view line) {
    constexpr std::size_t kShown = 80;
    std::string shown = "'";
    for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        switch (c) {
        case '\0': shown += "\\0"; break;
        case '\t': shown += "\\t"; break;
        case '\r': shown += "\\r"; break;
        case '\n': shown += "\\n"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                constexpr char kHex[] = "0123456789abcdef";
                shown += "\\x";
                shown += kHex[c >> 4];
                shown += kHex[c & 0xF];
            } else {
                shown += static_cast<char>(c);
            }
        }
    }
    shown += "'";
    if (line.size() > kShown) shown += "... (" + std::to_string(line.size()) + " bytes)";
    return shown;
}

}  // namespace ombrel::ufhost
