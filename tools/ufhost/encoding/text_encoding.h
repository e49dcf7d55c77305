// How an input's text is encoded, as its first bytes tell: UTF-16 in either
// byte order after its byte-order mark, or bytes as they are (UTF-8, with or
// without its mark, or any 8-bit encoding), which is how ufhost has always
// read them. UTF-16 without a mark, and UTF-32, are recognised only to be
// refused by name: read as bytes, every line of them would fail on a NUL.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombrel::ufhost {

enum class TextEncoding {
    kBytes,    // read and written as they are
    kUtf16Le,  // FF FE first
    kUtf16Be,  // FE FF first
};

// "UTF-16LE", "UTF-16BE", or "UTF-8 (or 8-bit)" for bytes, as messages name them.
std::string_view EncodingName(TextEncoding encoding);

// What an input's first bytes say.
struct TextHead {
    TextEncoding encoding = TextEncoding::kBytes;
    // Not to be read at all: UTF-16 without a mark, in this byte order...
    bool unmarkedUtf16 = false;
    TextEncoding unmarkedOrder = TextEncoding::kBytes;
    // ...or UTF-32 after its mark.
    bool utf32 = false;
    bool empty = false;  // no byte at all: an input that fits any output
};

// Reads `head`, an input's first bytes: kTextHeadBytes of them, or all of
// a shorter input.
//
// A mark decides: FF FE is UTF-16LE and FE FF UTF-16BE, unless it is
// UTF-32's (FF FE 00 00, 00 00 FE FF). FF FE 00 00 could also be UTF-16LE
// whose first character is a NUL, but no value of a date or a string
// holds one: UTF-32 is the likelier. Without one, the text is taken as
// UTF-16 when its first code unit, in one byte order, is a character below
// U+0100 but NUL, and its code units hold no NUL byte in the low place and a
// NUL in the high place in at least half of them: what any text of mostly
// Latin letters, digits and punctuation looks like in UTF-16. UTF-8 text
// holds no NUL at all; 8-bit text rarely one, and never in every other byte.
// A binary file with NULs scattered about matches neither order, and goes
// on as bytes, as before.
TextHead ReadTextHead(std::string_view head);

// Whether `start`, the first bytes read of an input that may go on, already
// fixes what ReadTextHead says of every head that begins with it: so that
// the answer is the same however the bytes arrive, a reader reads on until
// this holds, the input ends, or kTextHeadBytes are in. Text whose first two
// bytes hold no NUL is decided by them, so a line typed or piped in is taken
// as it comes; a start that looks like UTF-16 without a mark is decided only
// once an even NUL rules it out, or by the whole head.
bool TextHeadDecided(std::string_view start);

// How much of an input's start ReadTextHead is shown, at most.
inline constexpr std::size_t kTextHeadBytes = 4096;

}  // namespace ombrel::ufhost
