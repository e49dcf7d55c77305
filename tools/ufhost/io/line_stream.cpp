#include "tools/ufhost/io/line_stream.h"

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

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/io/utf16_codec.h"

namespace ombrel::ufhost {

long DescriptorSource::Read(char* into, std::size_t most) {
#if defined(_WIN32)
    constexpr std::size_t kMost = 1U << 30;
    return _read(descriptor_, into, static_cast<unsigned>(most < kMost ? most : kMost));
#else
    for (;;) {
        const ssize_t got = read(descriptor_, into, most);
        if (got >= 0 || errno != EINTR || StopRequested() != 0) return static_cast<long>(got);
    }
#endif
}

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
    return poll(&input, 1, 0) > 0;
#endif
}

LineReader::LineReader(ByteSource& source, std::function<void()> beforeWaiting, std::size_t chunk)
    : source_(source), beforeWaiting_(std::move(beforeWaiting)), chunk_(chunk == 0 ? 1 : chunk) {}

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
    // The last line, without a newline: a CR that ends the input ends it.
    lastLineCut_ = error_ != 0;
    std::size_t length = size_ - at_;
    const bool carriageReturn = error_ == 0 && data_[at_ + length - 1] == '\r';
    length -= carriageReturn ? 1 : 0;
    text = std::string_view(data_.get() + at_, length);
    ending = std::string_view(data_.get() + at_ + length, carriageReturn ? 1 : 0);
    MoveToNextLine(size_);
    return true;
}

bool LineReader::Refill() {
    if (ended_) return false;
    // What is left of the buffer, the start of a line, moves to its front;
    // the buffer grows only for a line that does not fit beside a chunk.
    const std::size_t kept = size_ - at_;
    if (capacity_ < kept + chunk_) {
        const std::size_t capacity = std::max(2 * chunk_, 2 * kept);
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
    if (beforeWaiting_ && !source_.Ready()) beforeWaiting_();
    const long got = source_.Read(data_.get() + size_, std::min(capacity_ - size_, chunk_));
    if (got <= 0) {
        ended_ = true;
        error_ = got < 0 ? errno : 0;
        return false;
    }
    size_ += static_cast<std::size_t>(got);
    return true;
}

BlockWriter::BlockWriter(std::FILE* stream, bool eachLine, std::string name)
    // Below kBlock before each line, then at most kBlock of text in its
    // pieces (a byte-order mark and a line), and two bytes of ending.
    : stream_(stream), eachLine_(eachLine), name_(std::move(name)), buffer_(2 * kBlock + 8) {}

void BlockWriter::WriteAlone(std::string_view piece) { Emit(piece); }

void BlockWriter::Emit(std::string_view text) {
    if (encoding_ == TextEncoding::kBytes) {
        Write(stream_, text, name_);
        return;
    }
    // In slices, each cut before a byte that starts a character, so that
    // a line of any length takes no more memory to encode than a slice.
    constexpr std::size_t kSlice = 1 << 16;
    const bool bigEndian = encoding_ == TextEncoding::kUtf16Be;
    while (!text.empty()) {
        std::size_t cut = std::min(text.size(), kSlice);
        for (std::size_t back = 0; back < 3 && cut < text.size() && (text[cut] & 0xC0) == 0x80; ++back) --cut;
        encoded_.clear();
        EncodeUtf16(text.substr(0, cut), bigEndian, encoded_);
        Write(stream_, encoded_, name_);
        text.remove_prefix(cut);
    }
}

void BlockWriter::PassThrough(std::string_view bytes) {
    Flush();
    Write(stream_, bytes, name_);
    if (std::fflush(stream_) != 0) throw RunError::CannotWrite(WriteError(stream_), name_);
}

void BlockWriter::Flush() {
    Emit(std::string_view(buffer_.data(), used_));
    used_ = 0;
    if (std::fflush(stream_) != 0) throw RunError::CannotWrite(WriteError(stream_), name_);
}

}  // namespace ombrel::ufhost
