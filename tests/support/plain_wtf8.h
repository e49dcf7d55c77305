// The plain reference for ufhost's UTF-16 decoding: each code unit's number
// written in UTF-8's pattern, a high surrogate and the low one after it as
// the one character they make, and a lone surrogate as its own three bytes
// (WTF-8). Code unit by code unit, with nothing of the fast form's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrel::test_support {

// A character's number, U+0000 to U+10FFFF, in UTF-8's pattern.
inline void AppendPlainUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code units as WTF-8.
inline std::string PlainWtf8(const std::vector<std::uint16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t unit = units[i];
        const bool pairs = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                           units[i + 1] <= 0xDFFF;
        if (pairs) {
            AppendPlainUtf8(out, 0x10000 + ((unit - 0xD800U) << 10) + (units[i + 1] - 0xDC00U));
            ++i;
        } else {
            AppendPlainUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace ombrel::test_support
