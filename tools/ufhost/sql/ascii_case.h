// Names compared as the engines that fold case compare them: ASCII letters
// in either case alike, every other byte as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace ombrel::ufhost {

constexpr char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace ombrel::ufhost
