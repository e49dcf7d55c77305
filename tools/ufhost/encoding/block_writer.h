// Results written in blocks that are flushed whenever the input would make
// the reader wait, so that whoever reads the output sees each result as
// soon as its line has arrived; in the input's own encoding.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/encoding/text_codec.h"
#include "tools/ufhost/encoding/text_encoding.h"

namespace ombrel::ufhost {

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
    // While held, what is gathered goes out only when the block is full:
    // output that a refusal still to come may take back.
    void Hold(bool held) { held_ = held; }
    bool Held() const { return held_; }
    // Whether any byte has gone out.
    bool Emitted() const { return emitted_; }
    // What is gathered is dropped, never to go out.
    void Discard() { used_ = 0; }
    // The text goes out in the input's encoding (what is gathered is then
    // as its codec decoded it); as it is by default.
    void EncodeAs(TextEncoding encoding) { codec_ = CodecFor(encoding); }
    // Bytes that go out as they are, whatever the encoding, after what is
    // gathered: what ended an input and made no character (a TextCodec's
    // leftover).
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

    // Whole lines, endings and all, as many as Line would take one by one,
    // none longer than kLongestInLines, and written out where Line would
    // have written them: after the first line that fills the block. Not
    // while each line goes out on its own (LineByLine).
    void Lines(std::string_view lines);
    static constexpr std::size_t kLongestInLines = 1 << 19;
    bool LineByLine() const { return eachLine_ && !held_; }

    // A piece of a line too long to hold, passed on as it came: written
    // out whenever the block is full, so that no more than a block is held.
    void Piece(std::string_view piece) {
        Put(piece);
        if (used_ >= kBlock) Flush();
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
        if ((eachLine_ && !held_) || used_ >= kBlock) Flush();
    }

    static constexpr std::size_t kBlock = 1 << 20;
    std::FILE* stream_;
    bool eachLine_;
    std::string name_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool held_ = false;
    bool emitted_ = false;
    std::unique_ptr<TextCodec> codec_ = CodecFor(TextEncoding::kBytes);
    std::string encoded_;  // a slice of encoded text on its way out
};

}  // namespace ombrel::ufhost
