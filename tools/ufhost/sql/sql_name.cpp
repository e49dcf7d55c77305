/*
 * Checks a name in two stages: first what holds for every engine, then the dialect's own limits.
 * The first reason found is returned, and nothing when the name can be used.
 */
#include "tools/ufhost/sql/sql_name.h"

#include <cstddef>
#include <cstdint>

namespace ombrel::ufhost {

namespace {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07U;
        } else {
            return false;
        }
        // Keeps the loop below from reading past the end when the name stops inside a character.
        if (text.size() - at < length) return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0U) != 0x80U) return false;
            code = (code << 6) | (next & 0x3FU);
        }
        // The bytes E0 80 AF give 0x2F, below 0x800, and are refused as overlong; F4 90 80 80
        // gives 0x110000, beyond the last code point.
        const std::uint32_t least = length == 3 ? 0x800 : 0x10000;
        if (length > 2 && code < least) return false;
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        at += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> WhyNotASqlName(const SqlDialect& dialect, std::string_view name) {
    if (name.empty()) return std::string("an empty name names nothing");
    if (name.find('\0') != std::string_view::npos) return std::string("no engine takes a NUL in a name");
    if (!IsUtf8(name)) return std::string("a name is to be UTF-8");
    return dialect.WhyNotAName(name);
}

}  // namespace ombrel::ufhost
