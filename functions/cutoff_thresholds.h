// The cutoff rule for a Number, quick: where the formula value steps.
//
// Every Number a report really passes lies below 2^37 in magnitude. There
// the formula value trunc(Number * 0.01) needs no wrapping and rises with the
// Number, so whether a year moves comes down to one comparison of the
// Number with the least Number that moves it. Those thresholds are worked
// out at compile time with the rule itself and the formula in IEEE double
// arithmetic, rounded to nearest; at call time only integer comparisons of
// the Number's bits remain. Far Numbers, NaNs and the infinities take the
// exact rule of cutoff_year.h.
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

// A key that orders doubles as their values: the bits of a non-negative
// double, minus those of its magnitude for a negative one. -0 and +0 share 0.
constexpr std::int64_t KeyOf(std::uint64_t bits) noexcept {
    const auto magnitude = static_cast<std::int64_t>(bits & ~kSignBit);
    return (bits & kSignBit) != 0 ? -magnitude : magnitude;
}

constexpr double DoubleOfKey(std::int64_t key) noexcept {
    return key < 0 ? std::bit_cast<double>(static_cast<std::uint64_t>(-key) | kSignBit)
                   : std::bit_cast<double>(static_cast<std::uint64_t>(key));
}

// The cutoff of a near Number, by the formula as written: in range for the
// plain conversion.
constexpr std::int32_t FormulaCutoff(double number) noexcept {
    return static_cast<std::int32_t>(number * 0.01) + 1900;
}

inline constexpr int kMovingYears = kLastMovingYear - kFirstMovingYear + 1;

// kThreshold[i]: the key of the least near Number that moves the year
// 1900 + i, found by bisection over the keys. The rule is monotonic: a
// greater Number never moves fewer years.
constexpr std::array<std::int64_t, kMovingYears> MakeThresholds() {
    std::array<std::int64_t, kMovingYears> table{};
    for (int i = 0; i < kMovingYears; ++i) {
        std::int64_t stays = -static_cast<std::int64_t>(kNearBits);  // -2^37 moves nothing
        std::int64_t moves = static_cast<std::int64_t>(kNearBits) - 1;  // just below 2^37 moves all
        // The distance between the keys exceeds 2^63: it is taken unsigned.
        while (static_cast<std::uint64_t>(moves) - static_cast<std::uint64_t>(stays) > 1) {
            const std::int64_t middle = static_cast<std::int64_t>(
                static_cast<std::uint64_t>(stays) + (static_cast<std::uint64_t>(moves) - static_cast<std::uint64_t>(stays)) / 2);
            if (YearMoves(kFirstMovingYear + i, FormulaCutoff(DoubleOfKey(middle)))) {
                moves = middle;
            } else {
                stays = middle;
            }
        }
        table[static_cast<std::size_t>(i)] = moves;
    }
    return table;
}

inline constexpr auto kThreshold = MakeThresholds();
// 1900 moves from -0.99... on (-1.0 gives 1899); 1950 from 5000.0 or just below.
static_assert(kThreshold[0] == KeyOf(std::bit_cast<std::uint64_t>(-100.0)) + 1);
static_assert(kThreshold[50] <= KeyOf(std::bit_cast<std::uint64_t>(5000.0)) &&
              kThreshold[50] > KeyOf(std::bit_cast<std::uint64_t>(4999.0)));

// The exact cutoff, kept out of line: Numbers this far are rare, and the
// multiplication would crowd the registers of the quick path.
[[gnu::cold, gnu::noinline]] inline std::int32_t FarCutoffYear(double number) noexcept { return CutoffYear(number); }

}  // namespace threshold_detail

// YearMoves(year, CutoffYear(number)), the same answer for every year and
// every Number.
inline bool YearMovesFor(std::int32_t year, double number) noexcept {
    using namespace threshold_detail;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    const auto index = static_cast<std::uint32_t>(year - kFirstMovingYear);
    const bool movable = index < static_cast<std::uint32_t>(kMovingYears);
    // Non-negative and near, one comparison: a negative Number's bits lie
    // above every positive one's. Its key is its bits.
    if (bits < kNearBits) {
        return movable && static_cast<std::int64_t>(bits) >= kThreshold[index];
    }
    if (!IsNear(bits)) {
        return YearMoves(year, FarCutoffYear(number));
    }
    return movable && KeyOf(bits) >= kThreshold[index];
}

// Below 1900 a cutoff moves nothing, above 1999 it moves every year that can
// move: clamped into these bounds it moves the same years.
inline constexpr std::int32_t kLowestMovingCutoff = kFirstMovingYear - 1;
inline constexpr std::int32_t kHighestMovingCutoff = kLastMovingYear;

// The cutoff year clamped into [kLowestMovingCutoff, kHighestMovingCutoff]:
// YearMoves gives the same answer with it as with CutoffYear for every year.
inline std::int32_t MovingCutoff(double number) noexcept {
    using namespace threshold_detail;
    const auto bits = std::bit_cast<std::uint64_t>(number);
    if (!IsNear(bits)) {
        const std::int32_t cutoff = FarCutoffYear(number);
        return cutoff < kLowestMovingCutoff    ? kLowestMovingCutoff
               : cutoff > kHighestMovingCutoff ? kHighestMovingCutoff
                                               : cutoff;
    }
    const std::int64_t key = KeyOf(bits);
    if (key < kThreshold[1]) {
        return key < kThreshold[0] ? kLowestMovingCutoff : kFirstMovingYear;
    }
    // x >= 1: its integer part from the high word of the bits (x below 2^37,
    // so the exponent is below 37). The formula value is the integer part's
    // hundreds c, or c + 1 when x * 0.01 rounds up to the next integer; never
    // less, since the double 0.01 is above one hundredth.
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    const auto exponent = static_cast<std::int32_t>(high >> 20) - 1023;  // [0, 36]
    if (exponent >= 14) {
        return kHighestMovingCutoff;  // x >= 16384: formula value above 99
    }
    const std::uint32_t integerPart = ((high & 0xFFFFF) | 0x100000) >> (20 - exponent);  // [1, 16383]
    const std::uint32_t hundreds = integerPart / 100;  // [0, 163]
    if (hundreds >= static_cast<std::uint32_t>(kMovingYears - 1)) {
        return kHighestMovingCutoff;
    }
    const std::int32_t formulaValue = static_cast<std::int32_t>(hundreds) + (key >= kThreshold[hundreds + 1] ? 1 : 0);
    return kFirstMovingYear + formulaValue;
}

}  // namespace ombrel
