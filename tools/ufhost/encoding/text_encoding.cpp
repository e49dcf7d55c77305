#include "tools/ufhost/encoding/text_encoding.h"

#include <algorithm>
#include <array>

namespace ombrel::ufhost {

std::string_view EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kUtf16Le: return "UTF-16LE";
    case TextEncoding::kUtf16Be: return "UTF-16BE";
    case TextEncoding::kBytes: break;
    }
    return "UTF-8 (or 8-bit)";
}

TextHead ReadTextHead(std::string_view head) {
    TextHead result;
    result.empty = head.empty();
    if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || head.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        result.utf32 = true;
        return result;
    }
    if (head.starts_with("\xFF\xFE")) {
        result.encoding = TextEncoding::kUtf16Le;
        return result;
    }
    if (head.starts_with("\xFE\xFF")) {
        result.encoding = TextEncoding::kUtf16Be;
        return result;
    }
    // The first code unit shows the order: a character below U+0100 but NUL.
    const bool lowFirst = head.size() >= 2 && head[0] != '\0' && head[1] == '\0';
    const bool highFirst = head.size() >= 2 && head[0] == '\0' && head[1] != '\0';
    const std::size_t units = head.size() / 2;
    std::size_t nulsEven = 0;  // the low byte of UTF-16LE, the high of UTF-16BE
    std::size_t nulsOdd = 0;
    for (std::size_t unit = 0; unit < units; ++unit) {
        nulsEven += head[2 * unit] == '\0' ? 1 : 0;
        nulsOdd += head[2 * unit + 1] == '\0' ? 1 : 0;
    }
    if (lowFirst && nulsEven == 0 && 2 * nulsOdd >= units) {
        result.unmarkedUtf16 = true;
        result.unmarkedOrder = TextEncoding::kUtf16Le;
    } else if (highFirst && nulsOdd == 0 && 2 * nulsEven >= units) {
        result.unmarkedUtf16 = true;
        result.unmarkedOrder = TextEncoding::kUtf16Be;
    }
    return result;
}

bool TextHeadDecided(std::string_view start) {
    if (start.size() >= kTextHeadBytes) return true;
    // A start of a UTF-32 mark, or of a UTF-16 one, waits for the rest.
    constexpr std::array<std::string_view, 2> kUtf32Marks{std::string_view("\xFF\xFE\0\0", 4),
                                                          std::string_view("\0\0\xFE\xFF", 4)};
    if (std::any_of(kUtf32Marks.begin(), kUtf32Marks.end(), [&](std::string_view mark) {
            return start.size() < mark.size() && mark.starts_with(start);
        })) {
        return false;
    }
    if (start.size() < 2) return false;
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    // Unmarked UTF-16 in the order the first code unit shows, until a NUL
    // in the other place rules that order out; otherwise bytes.
    const bool lowFirst = start[0] != '\0' && start[1] == '\0';
    const bool highFirst = start[0] == '\0' && start[1] != '\0';
    if (!lowFirst && !highFirst) return true;
    const std::size_t other = lowFirst ? 0 : 1;
    for (std::size_t at = other; at + 1 < start.size() + other; at += 2) {
        if (start[at] == '\0') return true;
    }
    return false;
}

}  // namespace ombrel::ufhost
