#include "tools/ufhost/io/line_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ombrel::ufhost {

LineReader::LineReader(ByteSource& source, std::function<void()> beforeWaiting, std::size_t chunk, std::size_t limit)
    : source_(source), beforeWaiting_(std::move(beforeWaiting)), chunk_(chunk == 0 ? 1 : chunk), limit_(limit) {}

bool LineReader::NextAfterRefill(std::string_view& text, std::string_view& ending) {
    for (;;) {
        // Past the limit, and by more than the bytes that a piece holds
        // back (a CR, and three of a character), with no newline: the line is
        // long whatever follows, and goes out in pieces from here, the
        // first longer than the limit, so that the buffer never holds much
        // more than the limit.
        if (size_ - at_ > limit_ && size_ - at_ - limit_ > 4) {
            morePieces_ = true;
            lastLineCut_ = false;
            pendingNul_ = false;
            lineHoldsNul_ = false;
            ++linesTaken_;
            ending = std::string_view();
            TakePiece(PieceEnd(), text);
            return true;
        }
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

bool LineReader::TakeLines(std::size_t most, std::string_view& lines, std::int64_t& count) {
    lines = LinesAtHand(most);
    if (lines.empty()) return false;
    count = Take(lines.size());
    return true;
}

std::string_view LineReader::LinesAtHand(std::size_t most) const {
    const std::size_t span = std::min({size_ - at_, most, limit_ >= most ? most : limit_ + 1});
    const char* const start = data_.get() + at_;
    std::size_t length = span;
    while (length > 0 && start[length - 1] != '\n') --length;
    return {start, length};
}

std::int64_t LineReader::CountNewlines(const char* bytes, std::size_t length) {
    // The high bit of each byte that is a newline, and of no other; those
    // bits, each moved to its byte's lowest, are summed into the top byte by
    // one multiplication (a popcount is a call into the runtime where the
    // processor's own instruction is not assumed).
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kNewlines = kOnes * '\n';
    std::int64_t found = 0;
    std::size_t at = 0;
    for (; length - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        word ^= kNewlines;
        found += static_cast<std::int64_t>(((~(((word & kLows) + kLows) | word | kLows) >> 7) * kOnes) >> 56);
    }
    for (; at < length; ++at) found += bytes[at] == '\n' ? 1 : 0;
    return found;
}

std::int64_t LineReader::Take(std::size_t length, std::int64_t count) {
    consumed_ += static_cast<std::int64_t>(length);
    at_ += length;
    searchFrom_ = at_;
    pendingNul_ = false;
    linesTaken_ += count;
    return count;
}

std::size_t LineReader::PieceEnd() const {
    const char* const data = data_.get();
    std::size_t end = size_;
    if (end > at_ && data[end - 1] == '\r') --end;
    // Back over the continuation bytes (10xxxxxx) of a character at the
    // end, to its first byte: the character stays out when its first byte
    // asks for more bytes than are there. Text decoded from UTF-16 is then
    // cut between characters, as its encoding back needs; bytes of any
    // other encoding are only cut a little earlier.
    std::size_t first = end;
    while (first > at_ && end - first < 3 && (static_cast<unsigned char>(data[first - 1]) & 0xC0) == 0x80) --first;
    if (first == at_) return end;
    const auto lead = static_cast<unsigned char>(data[first - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return end - (first - 1) < length ? first - 1 : end;
}

void LineReader::TakePiece(std::size_t end, std::string_view& piece) {
    piece = std::string_view(data_.get() + at_, end - at_);
    consumed_ += static_cast<std::int64_t>(end - at_);
    at_ = end;
}

void LineReader::NextPiece(std::string_view& piece, std::string_view& ending) {
    ending = std::string_view();
    if (!morePieces_) {
        piece = std::string_view();
        return;
    }
    for (;;) {
        if (FindLineEnd()) {
            // The last piece, and the line's ending.
            const std::size_t newline = searchFrom_;
            const bool crlf = newline > at_ && data_[newline - 1] == '\r';
            const std::size_t end = newline - (crlf ? 1 : 0);
            ending = std::string_view(data_.get() + end, crlf ? 2 : 1);
            TakePiece(end, piece);
            consumed_ += static_cast<std::int64_t>(ending.size());
            at_ = newline + 1;
            searchFrom_ = at_;
            pendingNul_ = false;
            morePieces_ = false;
            return;
        }
        const std::size_t end = PieceEnd();
        if (end > at_) {
            TakePiece(end, piece);
            return;
        }
        if (!Refill()) {
            // The input ends the line, or a failed read cuts it; a CR that
            // ends the input is its ending.
            lastLineCut_ = error_ != 0;
            const bool carriageReturn = error_ == 0 && size_ > at_ && data_[size_ - 1] == '\r';
            const std::size_t textEnd = size_ - (carriageReturn ? 1 : 0);
            ending = std::string_view(data_.get() + textEnd, carriageReturn ? 1 : 0);
            TakePiece(textEnd, piece);
            consumed_ += static_cast<std::int64_t>(ending.size());
            at_ = size_;
            searchFrom_ = at_;
            morePieces_ = false;
            return;
        }
    }
}

void LineReader::SkipPieces() {
    std::string_view piece;
    std::string_view ending;
    while (morePieces_) NextPiece(piece, ending);
}

bool LineReader::Refill() {
    if (ended_) return false;
    // What is left of the buffer, the start of a line, moves to its front;
    // the buffer grows only for a line that does not fit beside a chunk,
    // and never for more than the limit, past which a line goes in pieces.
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
