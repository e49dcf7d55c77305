#include "tools/ufhost/io/block_writer.h"

#include <utility>

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/utf16_codec.h"

namespace ombrel::ufhost {

BlockWriter::BlockWriter(std::FILE* stream, bool eachLine, std::string name)
    // Below kBlock before each line, then at most kBlock of text in its
    // pieces (a byte-order mark and a line), and two bytes of ending.
    : stream_(stream), eachLine_(eachLine), name_(std::move(name)), buffer_(2 * kBlock + 8) {}

void BlockWriter::WriteAlone(std::string_view piece) { Emit(piece); }

void BlockWriter::Emit(std::string_view text) {
    emitted_ = emitted_ || !text.empty();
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
