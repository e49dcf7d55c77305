// Lines read straight from a byte source, each with its own ending, in
// chunks: a line is never copied unless it runs over a chunk's end. A line
// longer than a limit is given in pieces as it is read, so that memory is
// bounded by the limit and the chunk, never by the input.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "tools/ufhost/io/byte_source.h"

namespace ombrel::ufhost {

class LineReader {
public:
    // Reads of 1 MiB, as a file of dates wants; tests take smaller ones.
    static constexpr std::size_t kDefaultChunk = 1 << 20;
    // No limit to a line: each is held whole, however long.
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    // `beforeWaiting` runs before any read that would wait for more input.
    // A line of more than `limit` bytes, its ending not counted, is Long().
    LineReader(ByteSource& source, std::function<void()> beforeWaiting, std::size_t chunk = kDefaultChunk,
               std::size_t limit = kNoLimit);

    // The next line: its text without the ending, and the ending itself
    // ("\n", "\r\n", "\r" for a CR that ends the input, or empty for a last
    // line without one). False at the end of the input, or when reading
    // failed (ReadError() then says why). The views hold until the next call.
    // Throws std::bad_alloc for a line that does not fit in memory.
    // A Long() line may come in pieces: Next gives the first, with no
    // ending, and NextPiece the rest, all of which the caller takes before
    // it calls Next again (SkipPieces passes over them).
    bool Next(std::string_view& text, std::string_view& ending) {
        if (!FindLineEnd()) return NextAfterRefill(text, ending);
        TakeLine(searchFrom_, text, ending);
        return true;
    }
    // Whether the line that Next gave last holds a NUL byte (not told of a
    // Long() line).
    bool HoldsNul() const { return lineHoldsNul_; }

    // Whether `text`, the line that Next gave last, is longer than the
    // limit: given whole when it was all there at once, else in pieces, the
    // first of them longer than the limit too.
    bool Long(std::string_view text) const { return text.size() > limit_; }
    // Whether more pieces of that line are to come.
    bool MorePieces() const { return morePieces_; }
    // The next piece of a Long() line, while MorePieces(): as much as has
    // been read, cut before a CR that may start the ending and before a
    // UTF-8 character that is not all there, so that each piece is whole
    // text; `ending` is empty but on the last piece, which ends the line as
    // Next would have. A read that fails ends the line there, LastLineCut().
    void NextPiece(std::string_view& piece, std::string_view& ending);
    // Takes what is left of a Long() line, unseen.
    void SkipPieces();

    // The whole lines already read and not yet taken, at once, as one
    // view: from the next line to the last newline within `most` bytes, and
    // within the limit plus one, so that not one is Long(); `count` of
    // them. False when not one whole line is at hand: Next then reads on.
    // HoldsNul() is not told of them. The view holds until the next call.
    bool TakeLines(std::size_t most, std::string_view& lines, std::int64_t& count);
    // The same lines, looked at and not taken: empty when not one whole
    // line is at hand. The view holds until the next call but Take.
    std::string_view LinesAtHand(std::size_t most) const;
    // Takes the first `length` bytes of LinesAtHand, which end in a
    // newline, as that many whole lines; their count.
    std::int64_t Take(std::size_t length) { return Take(length, CountNewlines(data_.get() + at_, length)); }
    // The same, for a caller that has counted the lines, `count` of them.
    std::int64_t Take(std::size_t length, std::int64_t count);
    // The newlines among `length` bytes, eight bytes at a time.
    static std::int64_t CountNewlines(const char* bytes, std::size_t length);

    std::int64_t Consumed() const { return consumed_; }
    // The lines Next has given.
    std::int64_t LinesTaken() const { return linesTaken_; }
    // Whether the last line Next gave is only what came before a read
    // failed (or a signal stopped it): no whole line, to pass on unchanged.
    bool LastLineCut() const { return lastLineCut_; }
    // The whole lines Next has given.
    std::int64_t WholeLines() const { return linesTaken_ - (lastLineCut_ ? 1 : 0); }
    // errno of a failed read, or 0.
    int ReadError() const { return error_; }

private:
    // Moves searchFrom_ to the next newline and returns true, or to the end
    // of the data and returns false; notes a NUL byte on the way. Eight bytes
    // at a time: lines are short, and a libc call for each costs more than
    // the scan.
    bool FindLineEnd() {
        static_assert(std::endian::native == std::endian::little, "the first byte found is the lowest");
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighs = 0x8080808080808080;
        constexpr std::uint64_t kNewlines = kOnes * '\n';
        const char* const data = data_.get();
        std::size_t at = searchFrom_;
        for (;;) {
            while (size_ - at >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, data + at, sizeof word);
                const std::uint64_t newlines = word ^ kNewlines;
                // The high bit of each zero byte, of either word, and maybe of
                // bytes above one: the lowest set bit is a true one.
                const std::uint64_t hits = (((newlines - kOnes) & ~newlines) | ((word - kOnes) & ~word)) & kHighs;
                if (hits != 0) {
                    at += static_cast<std::size_t>(std::countr_zero(hits)) / 8;
                    break;
                }
                at += 8;
            }
            while (at != size_ && data[at] != '\n' && data[at] != '\0') ++at;
            if (at == size_) {
                searchFrom_ = at;
                return false;
            }
            if (data[at] == '\n') {
                searchFrom_ = at;
                return true;
            }
            pendingNul_ = true;
            ++at;
        }
    }
    // The line from at_ to the newline at `newline`, which is taken.
    void TakeLine(std::size_t newline, std::string_view& text, std::string_view& ending) {
        const char* start = data_.get() + at_;
        std::size_t length = newline - at_;
        const bool crlf = length > 0 && start[length - 1] == '\r';
        length -= crlf ? 1 : 0;
        text = std::string_view(start, length);
        ending = std::string_view(start + length, crlf ? 2 : 1);
        MoveToNextLine(newline + 1);
    }
    // The line given out ends before `next`, where the next line starts.
    void MoveToNextLine(std::size_t next) {
        consumed_ += static_cast<std::int64_t>(next - at_);
        at_ = next;
        searchFrom_ = next;
        lineHoldsNul_ = pendingNul_;
        pendingNul_ = false;
        ++linesTaken_;
    }
    bool NextAfterRefill(std::string_view& text, std::string_view& ending);
    bool Refill();
    // Where a piece of a long line may end in what has been read: before a
    // CR at the end, and before a character whose bytes are not all there.
    std::size_t PieceEnd() const;
    // The bytes from at_ to `end`, a piece of the line.
    void TakePiece(std::size_t end, std::string_view& piece);

    ByteSource& source_;
    std::function<void()> beforeWaiting_;
    std::size_t chunk_;
    std::size_t limit_;
    std::unique_ptr<char[]> data_;  // capacity_ bytes, of which size_ read
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t at_ = 0;          // where the next line starts
    std::size_t searchFrom_ = 0;  // how far that line is known to hold no newline
    bool pendingNul_ = false;     // whether that far it holds a NUL
    bool lineHoldsNul_ = false;
    bool morePieces_ = false;
    std::int64_t consumed_ = 0;
    std::int64_t linesTaken_ = 0;
    bool lastLineCut_ = false;
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace ombrel::ufhost
