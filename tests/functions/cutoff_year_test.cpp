// The cutoff year that a Number argument gives, over every kind of double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/cutoff_year.h"

namespace ombrel {
namespace {

struct Case {
    double number;  // as the host passes it: the formula value times 100
    std::int32_t cutoff;
};

TEST(CutoffYear, FormulaValueTruncatedTowardZero) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Case kCases[] = {
        {5000.0, 1950},
        {9900.0, 1999},
        {4999.0, 1949},    // 49.99
        {0.0, 1900},
        {99.0, 1900},      // 0.99
        {-99.0, 1900},     // -0.99 truncates to 0, not -1
        {-100.0, 1899},
        {-4.94e-324, 1900},
        {1e300, 1900},                              // a multiple of 2^32
        {std::ldexp(100.0, 32), 1900},              // 2^32: low 32 bits are 0
        {std::ldexp(100.0, 31), INT32_MIN + 1900},  // 2^31: wraps negative
        {214748364700.0, static_cast<std::int32_t>(2147483647u + 1900u)},  // the sum wraps too
        {std::numeric_limits<double>::quiet_NaN(), kNoCutoff},
        {kInf, kNoCutoff},
        {-kInf, kNoCutoff},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CutoffYear(c.number), c.cutoff) << c.number;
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

}  // namespace
}  // namespace ombrel
