/*
 * Turns UTF-16 bytes into WTF-8 a piece at a time, and WTF-8 text back into UTF-16. Decode joins
 * bytes into code units and sends them through Put, which pairs surrogates, except for runs of
 * ASCII, which it copies directly. What a piece leaves incomplete stays in the decoder for the
 * next Decode, so pieces must come in input order, with Finish after the last. EncodeUtf16 keeps
 * no state between calls.
 */
#include "tools/ufhost/encoding/utf16_codec.h"

#include <cstring>

namespace ombrel::ufhost {

char* Utf16Decoder::PutAlone(std::uint16_t unit, char* out) {
    if (unit < 0x80) {
        *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
        *out++ = static_cast<char>(0xC0 | (unit >> 6));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (unit >> 12));
        *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
    return out;
}

// Writes nothing when it starts holding a high surrogate, and up to six bytes when a held one
// turns out unpaired: three for it and three for `unit`.
char* Utf16Decoder::Put(std::uint16_t unit, char* out) {
    if (holdsHigh_) {
        holdsHigh_ = false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF600 = 0x1F600, written
            // F0 9F 98 80.
            const std::uint32_t code = 0x10000 + ((static_cast<std::uint32_t>(high_ - 0xD800) << 10) | (unit - 0xDC00U));
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
            return out;
        }
        // `unit` is still unwritten here and goes on below, since it may itself be a high
        // surrogate that starts a new wait.
        out = PutAlone(high_, out);  // no low surrogate followed it
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        holdsHigh_ = true;
        high_ = unit;
        return out;
    }
    return PutAlone(unit, out);
}

std::size_t Utf16Decoder::Decode(const char* in, std::size_t size, char* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    char* const start = out;
    std::size_t at = 0;
    // An empty piece must leave the held byte in place, as there is no bytes[0] to complete it.
    if (holdsByte_ && size > 0) {
        holdsByte_ = false;
        out = Put(Unit(heldByte_, bytes[0]), out);
        at = 1;
    }
    // Four code units of ASCII at a time: most of an export's text. The
    // high bytes must be 0, and the low ones below 0x80: the mask is made
    // from bytes in the input's order, so that it holds on any machine.
    std::uint64_t notAscii = 0;
    {
        const unsigned char lowHigh[8] = {0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF};
        const unsigned char highLow[8] = {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80};
        std::memcpy(&notAscii, bigEndian_ ? highLow : lowHigh, sizeof notAscii);
    }
    const unsigned low = bigEndian_ ? 1 : 0;
    while (size - at >= 2) {
        // With a high surrogate held, the next unit has to go through Put first, or ASCII would be
        // written ahead of it.
        if (!holdsHigh_) {
            while (size - at >= 8) {
                std::uint64_t word = 0;
                // Copied rather than read through a cast pointer, because `at` is odd after a held
                // byte was completed.
                std::memcpy(&word, bytes + at, sizeof word);
                // `at` has not moved, so Put takes the next unit and the four-unit test is then
                // tried again.
                if ((word & notAscii) != 0) break;
                out[0] = static_cast<char>(bytes[at + low]);
                out[1] = static_cast<char>(bytes[at + 2 + low]);
                out[2] = static_cast<char>(bytes[at + 4 + low]);
                out[3] = static_cast<char>(bytes[at + 6 + low]);
                out += 4;
                at += 8;
            }
            // The fast loop may leave nothing or a single byte, and the read of bytes[at + 1]
            // below needs two.
            if (size - at < 2) break;
        }
        out = Put(Unit(bytes[at], bytes[at + 1]), out);
        at += 2;
    }
    if (at < size) {
        holdsByte_ = true;
        heldByte_ = bytes[at];
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t Utf16Decoder::Finish(char* out) {
    // A repeated call writes nothing.
    if (finished_) return 0;
    finished_ = true;
    if (!holdsHigh_) return 0;
    holdsHigh_ = false;
    char* const end = PutAlone(high_, out);
    return static_cast<std::size_t>(end - out);
}

namespace {

void PutUnit(std::uint32_t unit, bool bigEndian, std::string& out) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out += high;
        out += low;
    } else {
        out += low;
        out += high;
    }
}

bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        const std::size_t left = size - at;
        if (lead < 0x80) {
            PutUnit(lead, bigEndian, out);
            at += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && Continues(bytes[at + 1])) {
            // C3 A9 gives (3 << 6) | 0x29 = 0xE9. Leads C0 and C1, which could only be overlong,
            // fall to the last branch.
            PutUnit(((lead & 0x1FU) << 6) | (bytes[at + 1] & 0x3FU), bigEndian, out);
            at += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3 && Continues(bytes[at + 1]) && Continues(bytes[at + 2]) &&
                   (lead != 0xE0 || bytes[at + 1] >= 0xA0)) {
            // ED A0 80 to ED BF BF, the surrogates, are WTF-8's lone ones.
            PutUnit(((lead & 0x0FU) << 12) | ((bytes[at + 1] & 0x3FU) << 6) | (bytes[at + 2] & 0x3FU), bigEndian, out);
            at += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 && Continues(bytes[at + 1]) && Continues(bytes[at + 2]) &&
                   Continues(bytes[at + 3]) && (lead != 0xF0 || bytes[at + 1] >= 0x90) &&
                   (lead != 0xF4 || bytes[at + 1] < 0x90)) {
            // The bounds on the second byte keep `code` within 0x10000 to 0x10FFFF, so the
            // subtraction below cannot wrap and both halves stay in the surrogate ranges.
            const std::uint32_t code = ((lead & 0x07U) << 18) | ((bytes[at + 1] & 0x3FU) << 12) |
                                       ((bytes[at + 2] & 0x3FU) << 6) | (bytes[at + 3] & 0x3FU);
            PutUnit(0xD800 + ((code - 0x10000) >> 10), bigEndian, out);
            PutUnit(0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian, out);
            at += 4;
        } else {
            // Only the lead is consumed, so the bytes after it are tried afresh: E2 41 becomes
            // DCE2, then 0041.
            PutUnit(0xDC00U + lead, bigEndian, out);
            at += 1;
        }
    }
}

}  // namespace ombrel::ufhost
