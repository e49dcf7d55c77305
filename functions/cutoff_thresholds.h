// The cutoff rule for a Number, quick: where the formula value steps.
//
// Every Number a report really passes lies below 2^37 in magnitude. There
// the formula value trunc(Number * 0.01) needs no wrapping and rises with the
// Number, so whether a year moves comes down to one comparison of the
// Number with the least Number that moves it. Those thresholds, checked at
// compile time with the rule itself and the formula in IEEE double
// arithmetic, rounded to nearest, are the whole hundreds: year 1900 + i
// moves exactly from 100 * i on, and 1900 itself from just above -100. So at
// call time the clamped cutoff is 1900 plus the hundreds in the Number's
// integer part, read from its bits: no table, no floating-point instruction.
// Far Numbers, NaNs and the infinities take the exact rule of cutoff_year.h.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "functions/cutoff_year.h"

namespace ombrel {

namespace threshold_detail {

inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
// Below 2^37 in magnitude the formula value is below 2^31 - 1900 in
// magnitude: its low 32 bits are the value itself, and 1900 + it does not wrap.
inline constexpr std::uint64_t kNearBits = std::bit_cast<std::uint64_t>(137438953472.0);  // 2^37

constexpr bool IsNear(std::uint64_t bits) noexcept { return (bits & ~kSignBit) < kNearBits; }

// The cutoff of a near Number, by the formula as written: in range for the
// plain conversion.
constexpr std::int32_t FormulaCutoff(double number) noexcept {
    return static_cast<std::int32_t>(number * 0.01) + 1900;
}

// The double next to a non-zero one, toward zero.
constexpr double Inward(double x) noexcept { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1); }

// The rule is monotonic among near Numbers: a greater Number never moves
// fewer years, since neither the rounded product with 0.01 nor its
// truncation ever falls as the Number rises. So the least Number that moves a year is fixed by the
// rule at that Number and at the double just below it: 1900 moves from the
// double just above -100.0 (-1.0 as a formula value gives 1899), every later
// year 1900 + i from exactly 100.0 * i.
constexpr bool ThresholdsAreWholeHundreds() {
    if (YearMoves(kFirstMovingYear, FormulaCutoff(-100.0)) ||
        !YearMoves(kFirstMovingYear, FormulaCutoff(Inward(-100.0)))) {
        return false;
    }
    for (std::int32_t i = 1; i <= kLastMovingYear - kFirstMovingYear; ++i) {
        const double threshold = 100.0 * i;
        if (!YearMoves(kFirstMovingYear + i, FormulaCutoff(threshold)) ||
            YearMoves(kFirstMovingYear + i, FormulaCutoff(Inward(threshold)))) {
            return false;
        }
    }
    return true;
}
static_assert(ThresholdsAreWholeHundreds());

inline constexpr std::uint64_t kHundredBits = std::bit_cast<std::uint64_t>(100.0);

// The integer part of a non-negative near Number, from its bits, capped at
// 2^14: enough to tell every whole hundred up to 9900 apart.
constexpr std::uint32_t WholePart(std::uint64_t bits) noexcept {
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    const auto exponent = static_cast<std::int32_t>(high >> 20) - 1023;
    if (exponent < 0) {
        return 0;  // below 1, zero and denormals included
    }
    if (exponent >= 14) {
        return 16384;
    }
    // The top 21 bits of the significand hold every integer bit below 2^14.
    return ((high & 0xFFFFF) | 0x100000) >> (20 - exponent);
}
static_assert(WholePart(std::bit_cast<std::uint64_t>(9899.999)) == 9899 &&
              WholePart(std::bit_cast<std::uint64_t>(5000.0)) == 5000 &&
              WholePart(std::bit_cast<std::uint64_t>(0.75)) == 0 &&
              WholePart(std::bit_cast<std::uint64_t>(1e10)) == 16384);

// The exact cutoff, kept out of line: Numbers this far are rare, and the
// multiplication would crowd the registers of the quick path.
[[gnu::cold, gnu::noinline]] inline std::int32_t FarCutoffYear(double number) noexcept { return CutoffYear(number); }

}  // namespace threshold_detail

// Below 1900 a cutoff moves nothing, above 1999 it moves every year that can
// move: clamped into these bounds it moves the same years.
inline constexpr std::int32_t kLowestMovingCutoff = kFirstMovingYear - 1;
inline constexpr std::int32_t kHighestMovingCutoff = kLastMovingYear;

// The cutoff year clamped into [kLowestMovingCutoff, kHighestMovingCutoff]:
// YearMoves gives the same answer with it as with CutoffYear for every year.
inline std::int32_t MovingCutoff(double number) noexcept {
    using namespace threshold_detail;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    // Non-negative and near, one comparison: a negative Number's bits lie
    // above every positive one's.
    if (bits < kNearBits) {
        const std::uint32_t hundreds = WholePart(bits) / 100;  // [0, 163]
        return kFirstMovingYear + static_cast<std::int32_t>(hundreds < 99 ? hundreds : 99);
    }
    if (!IsNear(bits)) {
        const std::int32_t cutoff = FarCutoffYear(number);
        return cutoff < kLowestMovingCutoff    ? kLowestMovingCutoff
               : cutoff > kHighestMovingCutoff ? kHighestMovingCutoff
                                               : cutoff;
    }
    // Negative and near: only 1900 can move, and only above -100.
    return (bits & ~kSignBit) < kHundredBits ? kFirstMovingYear : kLowestMovingCutoff;
}

// For a non-negative near Number, whether year 1900 + i moves, as one
// comparison of the Number's bits, which order as the values do: with
// kLeastMovingBits[i], the bits of 100.0 * i, the least Number that moves
// it. Indexed by two decimal digits' low four bits each, 15 * 10 + 15 at
// most: an index from 100 on stands for no year in 1900-1999 and nothing
// reaches its entry.
inline constexpr std::size_t kLeastMovingBitsEntries = 166;
constexpr std::array<std::uint64_t, kLeastMovingBitsEntries> MakeLeastMovingBits() {
    std::array<std::uint64_t, kLeastMovingBitsEntries> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = i < 100 ? std::bit_cast<std::uint64_t>(100.0 * static_cast<double>(i)) : UINT64_MAX;
    }
    return table;
}
inline constexpr auto kLeastMovingBits = MakeLeastMovingBits();

// YearMoves(year, CutoffYear(number)), the same answer for every year and
// every Number.
inline bool YearMovesFor(std::int32_t year, double number) noexcept { return YearMoves(year, MovingCutoff(number)); }

}  // namespace ombrel
