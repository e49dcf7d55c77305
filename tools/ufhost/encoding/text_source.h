// An input's bytes as ufhost's readers take them: its first bytes read at
// once to know its encoding (text_encoding.h), then UTF-8 or 8-bit bytes
// handed on as they came, and UTF-16 decoded to WTF-8 (utf16_codec.h) in
// pieces of bounded size, however long its lines are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/ufhost/io/byte_source.h"
#include "tools/ufhost/encoding/text_encoding.h"
#include "tools/ufhost/encoding/utf16_codec.h"

namespace ombrel::ufhost {

class TextSource final : public ByteSource {
public:
    // UTF-16 is read from `raw` this many bytes at a time (tests take fewer).
    static constexpr std::size_t kDefaultChunk = 1 << 16;

    explicit TextSource(ByteSource& raw, std::size_t chunk = kDefaultChunk);

    // Reads the input's first bytes, to know how it is encoded: until they
    // decide it as the first kTextHeadBytes would (TextHeadDecided) or the
    // input ends, and more while more is there without waiting, up to
    // kTextHeadBytes. A read that fails is told by Read once those bytes are
    // handed out. Only the first call reads; Read calls it if no one has.
    void Start();
    bool Started() const { return started_; }
    const TextHead& Head() const { return head_; }
    TextEncoding Encoding() const { return head_.encoding; }

    long Read(char* into, std::size_t most) override;
    bool Ready() const override;

    // Half a code unit that ended a UTF-16 input (or came before a read
    // failed), which no text holds: the caller passes it on as it came.
    std::optional<unsigned char> OddByte() const { return decoder_ ? decoder_->OddByte() : std::nullopt; }

    // How many of the input's own bytes `decoded` bytes of what Read gave
    // stand for, near enough for a progress line: UTF-16 by the share its
    // decoding has made so far.
    std::int64_t InputBytes(std::int64_t decoded) const {
        if (!decoder_ || handedOut_ == 0) return decoded;
        return static_cast<std::int64_t>(static_cast<double>(decoded) * static_cast<double>(rawRead_) /
                                         static_cast<double>(handedOut_));
    }

private:
    // The input's own bytes: those of the head first, then from `raw`.
    long RawRead(char* into, std::size_t most);
    long ReadUtf16(char* into, std::size_t most);

    ByteSource& raw_;
    std::size_t chunk_;
    bool started_ = false;
    TextHead head_;
    std::string headBytes_;
    std::size_t headAt_ = 0;
    int headError_ = 0;  // of a read in Start
    bool headEnded_ = false;

    // UTF-16 only: raw bytes in, and what they decode to, handed out from
    // outAt_ to outSize_.
    std::optional<Utf16Decoder> decoder_;
    std::unique_ptr<char[]> in_;
    std::unique_ptr<char[]> out_;
    std::size_t outAt_ = 0;
    std::size_t outSize_ = 0;
    bool ended_ = false;
    int error_ = 0;
    std::int64_t rawRead_ = 0;
    std::int64_t handedOut_ = 0;
};

}  // namespace ombrel::ufhost
