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

#include "functions/rules/cutoff_year.h"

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

// The high 32 bits of a Number's bits: sign, exponent and the top 20 bits of
// the significand.
constexpr std::uint32_t HighWord(std::uint64_t bits) noexcept { return static_cast<std::uint32_t>(bits >> 32); }

// The bits of 2^37 have a zero low word, so a Number's bits lie below them
// exactly when its high word lies below theirs: the 32-bit build tests one
// word, not two.
inline constexpr std::uint32_t kNearHigh = HighWord(kNearBits);
static_assert(static_cast<std::uint32_t>(kNearBits) == 0);

// The integer part of a non-negative near Number, from the high word of its
// bits, capped at 2^14: enough to tell every whole hundred up to 9900 apart.
constexpr std::uint32_t WholePart(std::uint32_t high) noexcept {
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
static_assert(WholePart(HighWord(std::bit_cast<std::uint64_t>(9899.999))) == 9899 &&
              WholePart(HighWord(std::bit_cast<std::uint64_t>(5000.0))) == 5000 &&
              WholePart(HighWord(std::bit_cast<std::uint64_t>(0.75))) == 0 &&
              WholePart(HighWord(std::bit_cast<std::uint64_t>(1e10))) == 16384);

// The exact cutoff, kept out of line: Numbers this far are rare, and the
// multiplication would crowd the registers of the quick path. Handed the
// Number's bits: a double argument has the 32-bit Windows build realign the
// caller's stack on every call, on the quick path too.
[[gnu::cold, gnu::noinline]] inline std::int32_t FarCutoffYear(std::uint64_t bits) noexcept {
    return CutoffYear(std::bit_cast<double>(bits));
}

}  // namespace threshold_detail

// Below 1900 a cutoff moves nothing, above 1999 it moves every year that can
// move: clamped into these bounds it moves the same years.
inline constexpr std::int32_t kLowestMovingCutoff = kFirstMovingYear - 1;
inline constexpr std::int32_t kHighestMovingCutoff = kLastMovingYear;

// Whether a Number is non-negative and near, from the high word of its bits:
// a negative Number's bits lie above every positive one's.
constexpr bool IsNonNegativeNear(std::uint32_t high) noexcept { return high < threshold_detail::kNearHigh; }

// The clamped cutoff of a non-negative near Number, from the high word of its
// bits alone.
constexpr std::int32_t NearMovingCutoff(std::uint32_t high) noexcept {
    const std::uint32_t hundreds = threshold_detail::WholePart(high) / 100;  // [0, 163]
    return kFirstMovingYear + static_cast<std::int32_t>(hundreds < 99 ? hundreds : 99);
}

// The cutoff year clamped into [kLowestMovingCutoff, kHighestMovingCutoff]:
// YearMoves gives the same answer with it as with CutoffYear for every year.
inline std::int32_t MovingCutoff(double number) noexcept {
    using namespace threshold_detail;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    if (IsNonNegativeNear(HighWord(bits))) {
        return NearMovingCutoff(HighWord(bits));
    }
    if (!IsNear(bits)) {
        const std::int32_t cutoff = FarCutoffYear(bits);
        return cutoff < kLowestMovingCutoff    ? kLowestMovingCutoff
               : cutoff > kHighestMovingCutoff ? kHighestMovingCutoff
                                               : cutoff;
    }
    // Negative and near: only 1900 can move, and only above -100.
    return (bits & ~kSignBit) < kHundredBits ? kFirstMovingYear : kLowestMovingCutoff;
}

// For a non-negative near Number, whether year 1900 + i moves comes down to
// one comparison of the high word of its bits with kLeastMovingHigh[i], the
// high word of 100.0 * i, the least Number that moves it. A whole number
// below 2^21 has all its bits in the high word (asserted below), so a Number
// reaches 100.0 * i exactly when its high word reaches that one, whatever
// its low word: the 32-bit build compares one word, not two. Indexed by a
// byte: an index from 100 on stands for no year in 1900-1999, and no near
// Number reaches its entry.
inline constexpr std::size_t kLeastMovingHighEntries = 256;
constexpr std::array<std::int32_t, kLeastMovingHighEntries> MakeLeastMovingHigh() {
    std::array<std::int32_t, kLeastMovingHighEntries> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = i < 100 ? static_cast<std::int32_t>(
                                 threshold_detail::HighWord(std::bit_cast<std::uint64_t>(100.0 * static_cast<double>(i))))
                           : INT32_MAX;
    }
    return table;
}
inline constexpr auto kLeastMovingHigh = MakeLeastMovingHigh();

namespace threshold_detail {

constexpr bool LeastMovingHighIsExact() {
    for (std::size_t i = 0; i < 100; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(100.0 * static_cast<double>(i));
        if (static_cast<std::uint32_t>(bits) != 0 || (i > 0 && kLeastMovingHigh[i] <= kLeastMovingHigh[i - 1])) {
            return false;
        }
    }
    return static_cast<std::uint32_t>(kLeastMovingHigh[99]) < kNearHigh;
}
static_assert(LeastMovingHighIsExact());

}  // namespace threshold_detail

// YearMoves(year, CutoffYear(number)), the same answer for every year and
// every Number.
inline bool YearMovesFor(std::int32_t year, double number) noexcept { return YearMoves(year, MovingCutoff(number)); }

}  // namespace ombrel
