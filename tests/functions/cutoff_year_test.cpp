// The cutoff year that a Number argument gives, over every class of double,
// against the rule written plainly in floating point: the library's integer
// forms must agree with it everywhere.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "functions/cutoff_thresholds.h"
#include "functions/rules/cutoff_year.h"
#include "tests/support/plain_cutoff.h"

namespace ombrel {
namespace {

using test_support::PlainCutoffYear;
using test_support::PlainYearMoves;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTwoTo32 = 4294967296.0;

double Bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Every way the library answers for a Number: the exact cutoff, the clamped
// one, and the quick year rule, each for every year that could matter. Adds a
// failure and returns false at the first disagreement with the plain rule.
bool AgreesWithPlainRule(double number) {
    const std::int32_t plain = PlainCutoffYear(number);
    if (CutoffYear(number) != plain) {
        ADD_FAILURE() << "CutoffYear(" << std::hexfloat << number << ") = " << std::dec << CutoffYear(number)
                      << ", plainly " << plain;
        return false;
    }
    const std::int32_t clamped = MovingCutoff(number);
    for (std::int32_t year = 1898; year <= 2001; ++year) {
        const bool moves = PlainYearMoves(year, number);
        if (YearMovesFor(year, number) != moves || YearMoves(year, clamped) != moves) {
            ADD_FAILURE() << "year " << year << " with " << std::hexfloat << number << ": plainly "
                          << (moves ? "moves" : "stays");
            return false;
        }
    }
    return true;
}

TEST(CutoffYear, FormulaValueTruncatedTowardZero) {
    struct Case {
        double number;  // as the host passes it: the formula value times 100
        std::int32_t cutoff;
    };
    const Case kCases[] = {
        {5000.0, 1950},
        {9900.0, 1999},
        {4999.0, 1949},  // 49.99
        {0.0, 1900},
        {-0.0, 1900},
        {99.0, 1900},    // 0.99
        {-99.0, 1900},   // -0.99 truncates to 0, not -1
        {-100.0, 1899},
        {-4.94e-324, 1900},
        {1e300, 1900},                              // a multiple of 2^32
        {std::ldexp(100.0, 32), 1900},              // 2^32: low 32 bits are 0
        {std::ldexp(100.0, 31), INT32_MIN + 1900},  // 2^31: wraps negative
        {(kTwoTo32 + 50) * 100, 1950},              // low 32 bits 50
        {-(kTwoTo32 - 50) * 100, 1950},             // -(2^32 - 50) is 50 modulo 2^32
        {214748364700.0, static_cast<std::int32_t>(2147483647u + 1900u)},  // the sum wraps too
        {std::numeric_limits<double>::quiet_NaN(), kNoCutoff},
        {Bits(0x7FF0000000000001), kNoCutoff},  // signalling NaN
        {Bits(0xFFF8000000000000), kNoCutoff},  // negative NaN
        {kInf, kNoCutoff},
        {-kInf, kNoCutoff},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CutoffYear(c.number), c.cutoff) << c.number;
        EXPECT_EQ(PlainCutoffYear(c.number), c.cutoff) << "the plain rule itself, for " << c.number;
        AgreesWithPlainRule(c.number);
    }
}

TEST(CutoffYear, YearsMoveFrom1900UpToTheCutoff) {
    struct YearCase {
        std::int32_t year;
        std::int32_t cutoff;
        bool moves;
    };
    constexpr YearCase kCases[] = {
        {1900, 1900, true},   {1899, 1999, false}, {1950, 1950, true},  {1951, 1950, false},
        {1999, 1999, true},   {2000, 2500, false}, {1999, kNoCutoff, false},
        {1900, INT32_MAX, true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(YearMoves(c.year, c.cutoff), c.moves) << c.year << " with cutoff " << c.cutoff;
    }
}

// The least double, at least `from`, whose formula value reaches `value`,
// found at run time with the plain formula: the product rises with the
// Number, so bisection over the bit patterns of one sign finds it.
double FirstReaching(double value, double from, double to) {
    auto low = std::bit_cast<std::uint64_t>(from);
    auto high = std::bit_cast<std::uint64_t>(to);
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (std::trunc(Bits(middle) * 0.01) >= value) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return Bits(high);
}

// Where the formula value steps, for every value from 0 to 200 and on both
// signs: the step itself and the doubles on either side of it.
TEST(CutoffYear, AgreesAtEveryStepAndBesideIt) {
    for (int value = 1; value <= 200; ++value) {
        const double step = FirstReaching(value, 0.0, 1e6);
        for (const double number : {std::nextafter(step, 0.0), step, std::nextafter(step, kInf)}) {
            for (const double signedNumber : {number, -number}) {
                ASSERT_TRUE(AgreesWithPlainRule(signedNumber)) << "step " << value;
            }
        }
        // The step itself reaches the value, the double below it does not.
        EXPECT_EQ(std::trunc(step * 0.01), value);
        EXPECT_EQ(std::trunc(std::nextafter(step, 0.0) * 0.01), value - 1);
    }
}

// Where the low 32 bits of the formula value wrap, and where the quick rule
// hands over to the exact one at 2^37.
TEST(CutoffYear, AgreesWhereTheFormulaValueWraps) {
    std::vector<double> bases;
    for (const double multiple : {1.0, 2.0, 3.0, 1000.0, 1048576.0}) {
        for (const double offset : {-2000.0, -1901.0, -1900.0, -1.0, 0.0, 1.0, 50.0, 99.0, 100.0}) {
            bases.push_back((multiple * kTwoTo32 + offset) * 100.0);
        }
    }
    bases.push_back(std::ldexp(100.0, 31));
    bases.push_back(2147481748.0 * 100.0);  // the sum with 1900 reaches 2^31
    bases.push_back(std::ldexp(1.0, 37));
    bases.push_back(std::ldexp(1.0, 53));
    bases.push_back(std::ldexp(1.0, 84));  // the last magnitude with low bits of its own
    bases.push_back(std::numeric_limits<double>::max());
    for (const double base : bases) {
        double number = base;
        for (int i = 0; i < 4; ++i) number = std::nextafter(number, 0.0);
        for (int i = 0; i < 9; ++i, number = std::nextafter(number, kInf)) {
            for (const double signedNumber : {number, -number}) {
                ASSERT_TRUE(AgreesWithPlainRule(signedNumber));
            }
        }
    }
}

// The product x * 0.01 lands exactly halfway between two doubles only for
// x = 1.5 * 2^E (the significand of 0.01 is odd), and rounding to nearest
// then goes to the even neighbour. Where the product's last place is worth
// 1 to 2^31, the low 32 bits show which way it went.
TEST(CutoffYear, AgreesWhereTheProductIsAnExactTie) {
    for (int exponent = -1022; exponent <= 1022; ++exponent) {
        double number = std::ldexp(1.5, exponent);
        for (int i = 0; i < 2; ++i) number = std::nextafter(number, 0.0);
        for (int i = 0; i < 5; ++i, number = std::nextafter(number, kInf)) {
            ASSERT_TRUE(AgreesWithPlainRule(number)) << "1.5 * 2^" << exponent;
            ASSERT_TRUE(AgreesWithPlainRule(-number)) << "-1.5 * 2^" << exponent;
        }
    }
}

// Random bit patterns of every exponent, and the special classes: NaNs with
// payloads of both signs and kinds, the infinities, zeros and denormals.
TEST(CutoffYear, AgreesOverRandomDoublesOfEveryClass) {
    std::mt19937_64 random(20261223);
    for (int i = 0; i < 200000; ++i) {
        ASSERT_TRUE(AgreesWithPlainRule(Bits(random())));
    }
    // Exponents near those of real Numbers, where most of the steps are.
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t exponent = 1000 + random() % 60;  // 2^-23 to 2^36
        ASSERT_TRUE(AgreesWithPlainRule(Bits((random() & 0x800FFFFFFFFFFFFF) | (exponent << 52))));
    }
    for (const std::uint64_t special : {0x7FF0000000000000ULL, 0x7FF0000000000001ULL, 0x7FF4000000000000ULL,
                                        0x7FF8000000000000ULL, 0x7FFFFFFFFFFFFFFFULL, 0x0000000000000000ULL,
                                        0x0000000000000001ULL, 0x000FFFFFFFFFFFFFULL, 0x0010000000000000ULL}) {
        ASSERT_TRUE(AgreesWithPlainRule(Bits(special)));
        ASSERT_TRUE(AgreesWithPlainRule(Bits(special | 0x8000000000000000ULL)));
    }
}

// The quick rule takes the least Numbers that move each year to be the whole
// hundreds, as checked at compile time; the same steps found at run time, in
// this process's floating point, must be those Numbers.
TEST(CutoffYear, RunTimeStepsAreTheWholeHundreds) {
    // Year 1900 moves once the formula value reaches 0: from just above the
    // first Number below zero whose value is -1.
    EXPECT_EQ(-FirstReaching(1.0, 0.0, 1e6), -100.0);
    for (int i = 1; i <= 99; ++i) {
        EXPECT_EQ(FirstReaching(i, 0.0, 1e6), 100.0 * i) << "year " << 1900 + i;
    }
}

}  // namespace
}  // namespace ombrel
