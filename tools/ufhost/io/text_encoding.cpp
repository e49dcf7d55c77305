/*
 * Judges an encoding from an input's first bytes alone, the surest signs first: UTF-32's marks,
 * then UTF-16's, then a count of where NUL bytes fall.
 */
#include "tools/ufhost/io/text_encoding.h"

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
    // Tested before UTF-16LE, whose mark FF FE also begins FF FE 00 00. The lengths are given
    // because a plain literal would end at its first NUL.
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
    const std::size_t units = head.size() / 2;
    std::size_t nulsEven = 0;  // the low byte of UTF-16LE, the high of UTF-16BE
    std::size_t nulsOdd = 0;
    for (std::size_t unit = 0; unit < units; ++unit) {
        nulsEven += head[2 * unit] == '\0' ? 1 : 0;
        nulsOdd += head[2 * unit + 1] == '\0' ? 1 : 0;
    }
    // "a,b" in UTF-16LE is 61 00 2C 00 62 00: three units, nulsOdd 3, nulsEven 0, and 6 >= 3
    // holds. The test for more than 0 keeps a head of no units from matching.
    if (nulsEven == 0 && nulsOdd > 0 && 2 * nulsOdd >= units) {
        result.unmarkedUtf16 = true;
        result.unmarkedOrder = TextEncoding::kUtf16Le;
    } else if (nulsOdd == 0 && nulsEven > 0 && 2 * nulsEven >= units) {
        result.unmarkedUtf16 = true;
        result.unmarkedOrder = TextEncoding::kUtf16Be;
    }
    return result;
}

}  // namespace ombrel::ufhost
