/*
 * Builds the quoted form byte by byte; backslash and quote are escaped too, so an escape cannot be
 * confused with the same characters in the value.
 */
#include "tools/ufhost/io/shown_text.h"

namespace ombrel::ufhost {

std::string ShownValue(std::string_view value) {
    constexpr std::size_t kShown = 80;
    std::string shown = "'";
    for (std::size_t i = 0; i < value.size() && i < kShown; ++i) {
        // Unsigned, or bytes from 0x80 up could be negative and pass for control bytes. The limit
        // counts bytes of the value, not of the result: 80 tabs show as 160 characters.
        const auto c = static_cast<unsigned char>(value[i]);
        switch (c) {
        case '\0': shown += "\\0"; break;
        case '\t': shown += "\\t"; break;
        case '\r': shown += "\\r"; break;
        case '\n': shown += "\\n"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                constexpr char kHex[] = "0123456789abcdef";
                shown += "\\x";
                shown += kHex[c >> 4];
                shown += kHex[c & 0xF];
            } else {
                shown += static_cast<char>(c);
            }
        }
    }
    shown += "'";
    if (value.size() > kShown) shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

}  // namespace ombrel::ufhost
