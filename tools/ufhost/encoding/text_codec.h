// What the readers and the writer ask of an input's encoding: its text
// decoded, in pieces of any size, to the UTF-8 (WTF-8) that ufhost reads;
// the bytes that ended the input without making a character; the readers'
// text encoded back; and the encoding's name. Bytes pass through as they
// are, with no copy: the readers take them, and the writer writes them, as
// they came. UTF-16 implements it in utf16_codec.h. An encoding added to
// TextEncoding gets a codec of its own here, and nothing else changes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tools/ufhost/encoding/text_encoding.h"

namespace ombrel::ufhost {

class TextCodec {
public:
    TextCodec() = default;
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;
    virtual ~TextCodec() = default;

    // As messages name it (EncodingName).
    virtual std::string_view Name() const = 0;
    // Whether text passes as it is, decoded and encoded: the caller then
    // takes and writes the bytes themselves, and calls nothing else.
    virtual bool PassesThrough() const { return false; }

    // The most bytes that Decode writes for `size` bytes in, whatever it
    // holds from before, and that Finish writes.
    virtual std::size_t MostDecoded(std::size_t size) const = 0;
    // Decodes `size` bytes, after those held from the last call, into `out`,
    // which has room for MostDecoded(size); returns how many it wrote.
    virtual std::size_t Decode(const char* in, std::size_t size, char* out) = 0;
    // The input has ended: what is held that still makes text is written
    // (room for MostDecoded(0)); returns how many bytes.
    virtual std::size_t Finish(char* out) = 0;
    // Once Finish ran, the input's last bytes that make no character of
    // their own: the caller passes them on as they came. Empty for most.
    virtual std::string_view Leftover() const = 0;

    // Appends `text`, as the readers had it, in this encoding to `out`.
    // Whole on its own: `text` is cut only before a byte that starts a
    // character.
    virtual void Encode(std::string_view text, std::string& out) const = 0;
};

// The codec of `encoding`.
std::unique_ptr<TextCodec> CodecFor(TextEncoding encoding);

}  // namespace ombrel::ufhost
