// The cutoff year that both formula functions derive from their Number
// argument, and the rule deciding whether a year moves forward a century.
// ufhost's scan counts what each Number moves by this same rule.
//
// The cutoff is 1900 + trunc(Number * 0.01), the product being the IEEE
// double product rounded to nearest. It is worked out here with integer
// instructions alone: the functions run on the host's thread, under whatever
// rounding mode, flush-to-zero setting and exception masks the host has set,
// and must neither depend on them nor raise or trap anything. Integer
// arithmetic gives the default environment's answer in every environment.
// No state: any thread.
#pragma once

#include <bit>
#include <cstdint>

#include "calendar/truncation.h"

namespace ombrel {

// The cutoff of a NaN or infinite Number: below every year, so nothing moves.
inline constexpr std::int32_t kNoCutoff = INT32_MIN;

// The years that can move.
inline constexpr std::int32_t kFirstMovingYear = 1900;
inline constexpr std::int32_t kLastMovingYear = 1999;

namespace cutoff_detail {

inline constexpr int kFractionBits = 52;
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
inline constexpr std::uint64_t kImplicitBit = std::uint64_t{1} << kFractionBits;
inline constexpr int kExponentBias = 1023;
inline constexpr std::uint32_t kSpecialExponent = 0x7FF;  // NaN and the infinities

// The double 0.01 is kHundredth * 2^kHundredthExponent, a 53-bit significand.
inline constexpr std::uint64_t kHundredth = 0x147AE147AE147B;
inline constexpr int kHundredthExponent = -59;
static_assert(std::bit_cast<std::uint64_t>(0.01) ==
              ((std::uint64_t{kExponentBias + kHundredthExponent + kFractionBits} << kFractionBits) |
               (kHundredth & kFractionMask)));

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// a * b exactly, for a and b below 2^53, from 32-bit halves: 32-bit x86 has
// no wider multiply.
constexpr Wide Multiply(std::uint64_t a, std::uint64_t b) noexcept {
    const std::uint64_t aLow = a & 0xFFFFFFFF;
    const std::uint64_t aHigh = a >> 32;  // < 2^21
    const std::uint64_t bLow = b & 0xFFFFFFFF;
    const std::uint64_t bHigh = b >> 32;  // < 2^21
    const std::uint64_t lowLow = aLow * bLow;
    // Each cross product < 2^53, their sum with the carry < 2^55.
    const std::uint64_t middle = aLow * bHigh + aHigh * bLow + (lowLow >> 32);
    return {aHigh * bHigh + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

}  // namespace cutoff_detail

// The low 32 bits of trunc(x * 0.01) for a finite x, where x * 0.01 is
// rounded to the nearest double, ties to even, exactly as the default
// floating-point environment rounds it. 5000.0 gives 50; -99.0 gives 0;
// (2^32 + 50) * 100 gives 50; 1e300, a multiple of 2^32 after the product,
// gives 0.
constexpr std::uint32_t TruncatedHundredthLow32(double x) noexcept {
    using namespace cutoff_detail;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>((bits >> kFractionBits) & kSpecialExponent);
    if (biased == 0) {
        return 0;  // zero or denormal: the product is below 1
    }
    // x = significand * 2^(biased - 1075), significand in [2^52, 2^53).
    const std::uint64_t significand = (bits & kFractionMask) | kImplicitBit;
    const Wide product = Multiply(significand, kHundredth);  // [2^104, 2^106)
    // Keep the top 53 bits, rounding the dropped ones to nearest, ties to
    // even. The product has 105 or 106 bits: drop 52 or 53.
    const int dropped = (product.high >> (105 - 64)) != 0 ? 53 : 52;
    const std::uint64_t kept = (product.high << (64 - dropped)) | (product.low >> dropped);
    const std::uint64_t rest = product.low & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    const bool roundUp = rest > half || (rest == half && (kept & 1) != 0);
    const std::uint64_t rounded = kept + (roundUp ? 1 : 0);  // [2^52, 2^53]
    // x * 0.01 = rounded * 2^shift, shift in [-1132, 918].
    const int shift = dropped + (biased - kExponentBias - kFractionBits) + kHundredthExponent;
    const std::uint32_t magnitude = Low32OfScaled(rounded, shift);
    return (bits >> 63) != 0 ? 0U - magnitude : magnitude;
}

// 1900 plus the formula value truncated toward zero. The Number carries the
// formula value times 100 (50 arrives as 5000.0). Of a truncated value beyond
// 32 bits only the low 32 bits count, and the sum wraps in 32 bits: 1e300
// gives 1900, 2^31 * 100 a negative cutoff.
constexpr std::int32_t CutoffYear(double number) noexcept {
    using namespace cutoff_detail;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    if (((bits >> kFractionBits) & kSpecialExponent) == kSpecialExponent) {
        return kNoCutoff;
    }
    return std::bit_cast<std::int32_t>(TruncatedHundredthLow32(number) + 1900U);
}

// Whether a date in this year moves forward one hundred years: the year lies
// in 1900-1999 and is not later than the cutoff.
constexpr bool YearMoves(std::int32_t year, std::int32_t cutoffYear) noexcept {
    return year >= kFirstMovingYear && year <= kLastMovingYear && year <= cutoffYear;
}

}  // namespace ombrel
