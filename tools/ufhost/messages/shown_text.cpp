#include "tools/ufhost/messages/shown_text.h"

namespace ombrel::ufhost {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, const char* prefix, unsigned char byte) {
    out += prefix;
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

// The length of the well-formed UTF-8 character at `at` (2 to 4), or 0 when
// the bytes there are none.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char least = 0x80;  // of the second byte
    unsigned char most = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) least = 0xA0;  // no overlong forms
        if (lead == 0xED) most = 0x9F;   // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) least = 0x90;
        if (lead == 0xF4) most = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < least || byte(1) > most) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t most, bool quoted) {
    std::size_t at = 0;
    while (at < text.size() && at < most) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = CharacterLength(text, at);
            if (length == 0) {
                if (c <= 0x9F) {
                    AppendHex(out, "\\x", c);
                } else {
                    out += static_cast<char>(c);
                }
                ++at;
            } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
                AppendHex(out, "\\u00", static_cast<unsigned char>(text[at + 1]));
                at += 2;
            } else {
                out.append(text.substr(at, length));
                at += length;
            }
            continue;
        }
        ++at;
        switch (c) {
        case '\0': out += "\\0"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += quoted ? "\\\\" : "\\"; break;
        case '\'': out += quoted ? "\\'" : "'"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                AppendHex(out, "\\x", c);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return at;
}

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    static_cast<void>(AppendEscaped(shown, name, name.size(), false));
    return shown;
}


std::string ShownValue(std::string_view value) {
    constexpr std::size_t kShown = 80;
    std::string shown = "'";
    const std::size_t taken = AppendEscaped(shown, value, kShown, true);
    shown += "'";
    if (taken < value.size()) shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

}  // namespace ombrel::ufhost
