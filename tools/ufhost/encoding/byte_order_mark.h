// A UTF-8 byte-order mark, which spreadsheets write before the first byte of
// an export: no part of the first value, and passed through as it came.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombrel::ufhost {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of `text`'s start are a byte-order mark: 3 or 0.
constexpr std::size_t ByteOrderMarkLength(std::string_view text) {
    return text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? kUtf8ByteOrderMark.size() : 0;
}

}  // namespace ombrel::ufhost
