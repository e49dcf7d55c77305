#include "tools/ufhost/encoding/block_writer.h"

#include <cstring>
#include <utility>

#include "tools/ufhost/messages/output.h"

namespace ombrel::ufhost {

BlockWriter::BlockWriter(std::FILE* stream, bool eachLine, std::string name)
    // Below kBlock before each line, then at most kBlock of text in its
    // pieces (a byte-order mark and a line), and two bytes of ending.
    : stream_(stream), eachLine_(eachLine), name_(std::move(name)), buffer_(2 * kBlock + 8) {}

void BlockWriter::WriteAlone(std::string_view piece) { Emit(piece); }

void BlockWriter::Emit(std::string_view text) {
    emitted_ = emitted_ || !text.empty();
    if (codec_->PassesThrough()) {
        Write(stream_, text, name_);
        return;
    }
    // In slices, each cut before a byte that starts a character, so that
    // a line of any length takes no more memory to encode than a slice.
    constexpr std::size_t kSlice = 1 << 16;
    while (!text.empty()) {
        std::size_t cut = std::min(text.size(), kSlice);
        for (std::size_t back = 0; back < 3 && cut < text.size() && (text[cut] & 0xC0) == 0x80; ++back) --cut;
        encoded_.clear();
        codec_->Encode(text.substr(0, cut), encoded_);
        Write(stream_, encoded_, name_);
        text.remove_prefix(cut);
    }
}

void BlockWriter::Lines(std::string_view lines) {
    static_assert(kLongestInLines <= kBlock, "a line that fills the block leaves room for the next");
    while (!lines.empty()) {
        const std::size_t room = kBlock > used_ ? kBlock - used_ : 0;
        if (lines.size() < room) {
            std::memcpy(buffer_.data() + used_, lines.data(), lines.size());
            used_ += lines.size();
            return;
        }
        // The first line to end at or past the block's end; the last line
        // may have no newline, and ends with the text.
        const std::size_t from = room == 0 ? 0 : room - 1;
        const void* const newline = std::memchr(lines.data() + from, '\n', lines.size() - from);
        const std::size_t take =
            newline == nullptr ? lines.size() : static_cast<std::size_t>(static_cast<const char*>(newline) - lines.data()) + 1;
        std::memcpy(buffer_.data() + used_, lines.data(), take);
        used_ += take;
        Flush();
        lines.remove_prefix(take);
    }
}

void BlockWriter::PassThrough(std::string_view bytes) {
    Flush();
    emitted_ = emitted_ || !bytes.empty();
    Write(stream_, bytes, name_);
    if (std::fflush(stream_) != 0) throw RunError::CannotWrite(WriteError(stream_), name_);
}

void BlockWriter::Flush() {
    Emit(std::string_view(buffer_.data(), used_));
    used_ = 0;
    if (std::fflush(stream_) != 0) throw RunError::CannotWrite(WriteError(stream_), name_);
}

}  // namespace ombrel::ufhost
