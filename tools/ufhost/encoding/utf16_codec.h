// UTF-16 to the UTF-8 that ufhost's readers take, and back, so that a UTF-16
// input is written back byte for byte where nothing moved. UTF-16 that is not
// well formed must come back as it was too, so the UTF-8 is WTF-8: a
// surrogate without its pair is the three bytes that UTF-8's pattern gives
// its number (ED A0 80 to ED BF BF), and encodes back to that code unit;
// a pair is the four bytes of the character it makes. Decoding is in
// pieces of any size: a code unit or a pair split between pieces is held
// until the rest comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/encoding/text_codec.h"

namespace ombrel::ufhost {

class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // The most bytes that Decode writes for `size` bytes in, whatever it
    // holds from before.
    static constexpr std::size_t MostOut(std::size_t size) { return 3 * ((size + 1) / 2) + 3; }

    // Decodes `size` bytes, after those held from the last call, into `out`,
    // which has room for MostOut(size); returns how many it wrote.
    std::size_t Decode(const char* in, std::size_t size, char* out);
    // The input has ended: a surrogate held for its pair is written alone
    // (at most 3 bytes); returns how many bytes. A byte held for its code
    // unit's other half stays held: OddByte() gives it.
    std::size_t Finish(char* out);
    // The byte of half a code unit that ended the input, once Finish ran.
    std::optional<unsigned char> OddByte() const {
        return finished_ && holdsByte_ ? std::optional<unsigned char>(heldByte_) : std::nullopt;
    }

private:
    std::uint16_t Unit(unsigned char first, unsigned char second) const {
        return static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
    }
    // The UTF-8 of one code unit, a surrogate held for its pair.
    char* Put(std::uint16_t unit, char* out);
    // The UTF-8 pattern of one code unit's number, a surrogate's too.
    static char* PutAlone(std::uint16_t unit, char* out);

    bool bigEndian_;
    bool holdsByte_ = false;
    unsigned char heldByte_ = 0;
    bool holdsHigh_ = false;  // a high surrogate waiting for its low one
    std::uint16_t high_ = 0;
    bool finished_ = false;
};

// Appends `text`, WTF-8, as UTF-16 code units in the byte order asked to
// `out`. Whole on its own: a sequence cut at the end of `text` is not held
// for the next call. Bytes that are not WTF-8 (none come of decoding
// UTF-16) are each written as a lone surrogate, U+DC80 to U+DCFF, as
// byte-preserving conversions commonly do, so that nothing is dropped.
void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out);

// UTF-16 in one byte order as a TextCodec: half a code unit that ends the
// input is its leftover.
class Utf16Codec final : public TextCodec {
public:
    explicit Utf16Codec(bool bigEndian) : bigEndian_(bigEndian), decoder_(bigEndian) {}

    std::string_view Name() const override {
        return EncodingName(bigEndian_ ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le);
    }
    std::size_t MostDecoded(std::size_t size) const override { return Utf16Decoder::MostOut(size); }
    std::size_t Decode(const char* in, std::size_t size, char* out) override { return decoder_.Decode(in, size, out); }
    std::size_t Finish(char* out) override {
        const std::size_t wrote = decoder_.Finish(out);
        if (const auto odd = decoder_.OddByte()) {
            leftover_ = static_cast<char>(*odd);
            leftoverSize_ = 1;
        }
        return wrote;
    }
    std::string_view Leftover() const override { return {&leftover_, leftoverSize_}; }
    void Encode(std::string_view text, std::string& out) const override { EncodeUtf16(text, bigEndian_, out); }

private:
    bool bigEndian_;
    Utf16Decoder decoder_;
    char leftover_ = 0;
    std::size_t leftoverSize_ = 0;
};

}  // namespace ombrel::ufhost
