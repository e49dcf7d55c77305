#include "tools/ufhost/io/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace ombrel::ufhost {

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

}  // namespace ombrel::ufhost
