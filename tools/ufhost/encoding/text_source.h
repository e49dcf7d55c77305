// An input's bytes as ufhost's readers take them: its first bytes read at
// once to know its encoding (text_encoding.h), then through that encoding's
// codec (text_codec.h): UTF-8 or 8-bit bytes handed on as they came, any
// other decoded to WTF-8 in pieces of bounded size, however long its lines
// are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/io/byte_source.h"
#include "tools/ufhost/encoding/text_codec.h"
#include "tools/ufhost/encoding/text_encoding.h"

namespace ombrel::ufhost {

class TextSource final : public ByteSource {
public:
    // Text to decode is read from `raw` this many bytes at a time (tests
    // take fewer).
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

    long Read(char* into, std::size_t most) override;
    bool Ready() const override;

    // The bytes that ended the input (or came before a read failed) and
    // make no character, which no text holds: the caller passes them on as
    // they came. Half a UTF-16 code unit is the one there can be.
    std::string_view Leftover() const { return ended_ ? codec_->Leftover() : std::string_view(); }
    std::optional<unsigned char> OddByte() const {
        const std::string_view left = Leftover();
        return left.empty() ? std::nullopt : std::optional<unsigned char>(static_cast<unsigned char>(left.front()));
    }

    // How many of the input's own bytes `decoded` bytes of what Read gave
    // stand for, near enough for a progress line: decoded text by the share
    // its decoding has made so far.
    std::int64_t InputBytes(std::int64_t decoded) const {
        if (!decoding_ || handedOut_ == 0) return decoded;
        return static_cast<std::int64_t>(static_cast<double>(decoded) * static_cast<double>(rawRead_) /
                                         static_cast<double>(handedOut_));
    }

private:
    // The input's own bytes: those of the head first, then from `raw`.
    long RawRead(char* into, std::size_t most);
    long ReadDecoded(char* into, std::size_t most);

    ByteSource& raw_;
    std::size_t chunk_;
    bool started_ = false;
    TextHead head_;
    std::string headBytes_;
    std::size_t headAt_ = 0;
    int headError_ = 0;  // of a read in Start
    bool headEnded_ = false;

    // The input's codec, once started; unless it passes the bytes through,
    // raw bytes in, and what they decode to, handed out from outAt_ to
    // outSize_.
    std::unique_ptr<TextCodec> codec_;
    bool decoding_ = false;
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
