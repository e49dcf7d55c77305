// map's input and output: lines read straight from a file descriptor, each
// with its own ending, and results written in blocks that are flushed
// whenever the input would make the reader wait, so that whoever reads the
// output sees each result as soon as its line has arrived.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/io/text_encoding.h"

namespace ombrel::ufhost {

// Where the bytes come from: a file descriptor, or in tests any reads.
class ByteSource {
public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;
    // Up to `most` bytes into `into`: how many, 0 at the end, or -1 with
    // errno set.
    virtual long Read(char* into, std::size_t most) = 0;
    // Whether a read would return at once.
    virtual bool Ready() const = 0;
};

// The system's own reads of a file descriptor. A read that a signal
// interrupts is tried again, unless StopRequested() says the run is to end.
class DescriptorSource final : public ByteSource {
public:
    explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}
    long Read(char* into, std::size_t most) override;
    bool Ready() const override;

private:
    int descriptor_;
};

class LineReader {
public:
    // Reads of 1 MiB, as a file of dates wants; tests take smaller ones.
    static constexpr std::size_t kDefaultChunk = 1 << 20;

    // `beforeWaiting` runs before any read that would wait for more input.
    LineReader(ByteSource& source, std::function<void()> beforeWaiting, std::size_t chunk = kDefaultChunk);

    // The next line: its text without the ending, and the ending itself
    // ("\n", "\r\n", "\r" for a CR that ends the input, or empty for a last
    // line without one). False at the end of the input, or when reading
    // failed (ReadError() then says why). The views hold until the next call.
    // Throws std::bad_alloc for a line that does not fit in memory.
    bool Next(std::string_view& text, std::string_view& ending) {
        if (!FindLineEnd()) return NextAfterRefill(text, ending);
        TakeLine(searchFrom_, text, ending);
        return true;
    }
    // Whether the line that Next gave last holds a NUL byte.
    bool HoldsNul() const { return lineHoldsNul_; }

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

    ByteSource& source_;
    std::function<void()> beforeWaiting_;
    std::size_t chunk_;
    std::unique_ptr<char[]> data_;  // capacity_ bytes, of which size_ read
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t at_ = 0;          // where the next line starts
    std::size_t searchFrom_ = 0;  // how far that line is known to hold no newline
    bool pendingNul_ = false;     // whether that far it holds a NUL
    bool lineHoldsNul_ = false;
    std::int64_t consumed_ = 0;
    std::int64_t linesTaken_ = 0;
    bool lastLineCut_ = false;
    bool ended_ = false;
    int error_ = 0;
};

// Output gathered into blocks; every line on its own when `eachLine` (a
// terminal reads line by line).
class BlockWriter {
public:
    // `name` is the output's in messages.
    BlockWriter(std::FILE* stream, bool eachLine, std::string name = "<stdout>");
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    // Flush() before the end: a destructor cannot report a failed write.
    ~BlockWriter() = default;

    void Line(std::string_view text, std::string_view ending) {
        Put(text);
        EndLine(ending);
    }
    bool Pending() const { return used_ != 0; }
    // The text goes out as UTF-16 in this byte order, when the input is
    // UTF-16 (what is gathered is then WTF-8, as it was decoded); as it is
    // by default.
    void EncodeAs(TextEncoding encoding) { encoding_ = encoding; }
    // Bytes that go out as they are, whatever the encoding, after what is
    // gathered: half a code unit that ended a UTF-16 input.
    void PassThrough(std::string_view bytes);
    // Writes what is gathered and flushes the stream; RunError::CannotWrite if it cannot.
    void Flush();

    // A piece of a line, the rest and its ending to follow: at most kBlock
    // bytes go into the block, so there is room for one more piece of up
    // to kBlock bytes and an ending; a longer one goes out on its own.
    void Put(std::string_view piece) {
        if (piece.size() > kBlock) {
            Flush();
            WriteAlone(piece);
            return;
        }
        // An empty piece (a last line's missing ending) may have no data at all.
        if (piece.empty()) return;
        std::memcpy(buffer_.data() + used_, piece.data(), piece.size());
        used_ += piece.size();
    }

private:
    void WriteAlone(std::string_view piece);
    // `text` to the stream, in the output's encoding.
    void Emit(std::string_view text);
    // The ending, "\n", "\r\n" or none, stored byte by byte: cheaper than a copy.
    void EndLine(std::string_view ending) {
        char* const out = buffer_.data() + used_;
        if (ending.size() == 1) {
            out[0] = ending[0];
        } else if (ending.size() == 2) {
            out[0] = ending[0];
            out[1] = ending[1];
        }
        used_ += ending.size();
        if (eachLine_ || used_ >= kBlock) Flush();
    }

    static constexpr std::size_t kBlock = 1 << 20;
    std::FILE* stream_;
    bool eachLine_;
    std::string name_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    TextEncoding encoding_ = TextEncoding::kBytes;
    std::string encoded_;  // a slice of UTF-16 on its way out
};

}  // namespace ombrel::ufhost
