/*
 * Picks the codec for an encoding and holds the one for plain bytes, which keeps no state between
 * calls. Its PassesThrough tells callers to use the bytes directly; the other methods still keep
 * the TextCodec contract by plain copying.
 */
#include "tools/ufhost/encoding/text_codec.h"

#include <cstring>

#include "tools/ufhost/encoding/utf16_codec.h"

namespace ombrel::ufhost {

namespace {

// UTF-8, or any 8-bit encoding: the bytes are the text.
class ByteCodec final : public TextCodec {
public:
    std::string_view Name() const override { return EncodingName(TextEncoding::kBytes); }
    bool PassesThrough() const override { return true; }
    std::size_t MostDecoded(std::size_t size) const override { return size; }
    std::size_t Decode(const char* in, std::size_t size, char* out) override {
        // With no bytes the pointers may be null, which memcpy does not allow even for a size of
        // 0.
        if (size != 0) std::memcpy(out, in, size);
        return size;
    }
    std::size_t Finish(char* /*out*/) override { return 0; }
    std::string_view Leftover() const override { return {}; }
    void Encode(std::string_view text, std::string& out) const override { out.append(text); }
};

}  // namespace

std::unique_ptr<TextCodec> CodecFor(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kUtf16Le: return std::make_unique<Utf16Codec>(false);
    case TextEncoding::kUtf16Be: return std::make_unique<Utf16Codec>(true);
    // Leaves the switch for the ByteCodec below.
    case TextEncoding::kBytes: break;
    }
    return std::make_unique<ByteCodec>();
}

}  // namespace ombrel::ufhost
