// The cutoff year written plainly, as the rule reads, for tests to compare
// the library with: 1900 + trunc(Number * 0.01), of which only the low 32
// bits count, the sum wrapping in 32 bits; NaN and the infinities give no
// cutoff. Floating-point arithmetic in the default environment, with
// std::trunc and an exact reduction modulo 2^32 (fmod is exact).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace ombrel::test_support {

inline constexpr std::int32_t kPlainNoCutoff = INT32_MIN;

inline std::int32_t PlainCutoffYear(double number) {
    if (!std::isfinite(number)) {
        return kPlainNoCutoff;
    }
    constexpr double kTwoTo32 = 4294967296.0;
    double low = std::fmod(std::trunc(number * 0.01), kTwoTo32);  // (-2^32, 2^32), an integer
    if (low < 0) {
        low += kTwoTo32;
    }
    // low is a whole number in [0, 2^32): split it so that no conversion is out of range.
    const auto high16 = static_cast<std::uint32_t>(std::floor(low / 65536.0));
    const auto low16 = static_cast<std::uint32_t>(low - high16 * 65536.0);
    const std::uint32_t bits = (high16 << 16) + low16;
    return std::bit_cast<std::int32_t>(bits + 1900U);
}

// Whether a date in this year moves, by the plain rule.
inline bool PlainYearMoves(std::int32_t year, double number) {
    return year >= 1900 && year <= 1999 && year <= PlainCutoffYear(number);
}

}  // namespace ombrel::test_support
