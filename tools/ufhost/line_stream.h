// map's input and output: lines read straight from a file descriptor, each
// with its own ending, and results written in blocks that are flushed
// whenever the input would make the reader wait, so that whoever reads the
// output sees each result as soon as its line has arrived.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <cstring>
#include <string_view>
#include <vector>

namespace ombrel::ufhost {

class LineReader {
public:
    // `beforeWaiting` runs before any read that would wait for more input.
    LineReader(int descriptor, std::function<void()> beforeWaiting);

    // The next line: its text without the ending, and the ending itself
    // ("\n", "\r\n", or empty for a last line without one). False at the end
    // of the input, or when reading failed (ReadError() then says why).
    bool Next(std::string_view& text, std::string_view& ending);

    std::int64_t Consumed() const { return consumed_; }
    // errno of a failed read, or 0.
    int ReadError() const { return error_; }

private:
    bool Refill();
    bool InputReady() const;

    int descriptor_;
    std::function<void()> beforeWaiting_;
    std::string data_;
    std::size_t at_ = 0;
    std::int64_t consumed_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// Output gathered into blocks; every line on its own when `eachLine` (a
// terminal reads line by line).
class BlockWriter {
public:
    BlockWriter(std::FILE* stream, bool eachLine);
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    // Flush() before the end: a destructor cannot report a failed write.
    ~BlockWriter() = default;

    void Line(std::string_view text, std::string_view ending) {
        Put(text);
        Put(ending);
        if (eachLine_ || used_ >= kBlock) Flush();
    }
    bool Pending() const { return used_ != 0; }
    // Writes what is gathered and flushes the stream; OutputFailed if it cannot.
    void Flush();

private:
    // The block is flushed once it reaches kBlock, so there is room for one
    // more piece of up to kBlock bytes; a longer one goes out on its own.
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
    void WriteAlone(std::string_view piece);

    static constexpr std::size_t kBlock = 1 << 20;
    std::FILE* stream_;
    bool eachLine_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// A line as error messages show it: quoted, control bytes escaped, and cut
// after about 80 bytes with its full length given.
std::string ShownLine(std::string_view line);

}  // namespace ombrel::ufhost
