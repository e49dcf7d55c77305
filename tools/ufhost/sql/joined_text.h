// Text put together from pieces in one buffer. Statements are built so
// rather than by chains of + that start from a literal: GCC 12 warns of an
// overlapping copy in those (-Wrestrict, a false alarm that -Werror makes
// fatal) on the 32-bit Windows build.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

inline std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    text.reserve(std::accumulate(pieces.begin(), pieces.end(), std::size_t{0},
                                 [](std::size_t size, std::string_view piece) { return size + piece.size(); }));
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

}  // namespace ombrel::ufhost
