// The cutoff year that both formula functions derive from their Number
// argument, and the rule deciding whether a year moves forward a century.
#pragma once

#include <cstdint>

namespace ombrel {

// The cutoff of a NaN or infinite Number: below every year, so nothing moves.
inline constexpr std::int32_t kNoCutoff = INT32_MIN;

// 1900 plus the formula value truncated toward zero. The Number carries the
// formula value times 100 (50 arrives as 5000.0). Of a truncated value beyond
// 32 bits only the low 32 bits count, and the sum wraps in 32 bits: 1e300
// gives 1900, 2^31 * 100 a negative cutoff.
std::int32_t CutoffYear(double number) noexcept;

constexpr bool IsTwentiethCenturyYear(std::int32_t year) noexcept { return year >= 1900 && year < 2000; }

// Whether a date in this year moves forward one hundred years.
constexpr bool YearMoves(std::int32_t year, std::int32_t cutoffYear) noexcept {
    return IsTwentiethCenturyYear(year) && year <= cutoffYear;
}

// The same for the cutoff that a Number gives, worked out only for the years
// that could move at all.
inline bool YearMovesFor(std::int32_t year, double number) noexcept {
    return IsTwentiethCenturyYear(year) && year <= CutoffYear(number);
}

}  // namespace ombrel
