// Truncation of doubles to 32-bit integers for every double, NaN included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "calendar/truncation.h"

namespace ombrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwo31 = 2147483648.0;
constexpr double kTwo32 = 4294967296.0;

struct Case {
    double x;
    std::int32_t expected;
};

TEST(Truncation, Low32BitsOfEveryMagnitude) {
    const Case kCases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.99, 0},
        {-0.99, 0},                          // toward zero, not floor
        {1.5, 1},
        {-1.5, -1},
        {std::numeric_limits<double>::denorm_min(), 0},
        {-std::numeric_limits<double>::denorm_min(), 0},
        {2147483647.0, 2147483647},
        {2147483647.75, 2147483647},
        {kTwo31, INT32_MIN},                 // wraps
        {-kTwo31, INT32_MIN},
        {-kTwo31 - 1.0, INT32_MAX},
        {3000000000.5, static_cast<std::int32_t>(3000000000LL - 4294967296LL)},  // truncated, then wrapped
        {-3000000000.5, static_cast<std::int32_t>(4294967296LL - 3000000000LL)},
        {kTwo32, 0},
        {kTwo32 + 5.0, 5},
        {-(kTwo32 + 5.0), -5},
        {4503599627370495.5, -1},            // 2^52 - 0.5: the last value with a fraction
        {std::ldexp(1.0, 54) + 4.0, 4},      // 2^54 + 4: no fraction bits left
        {std::ldexp(1.0, 63), 0},
        {std::ldexp(3.0, 30), static_cast<std::int32_t>(0xC0000000u)},
        {1e300, 0},
        {-1e300, 0},
        {std::numeric_limits<double>::max(), 0},
        {kInf, 0},
        {-kInf, 0},
        {kNaN, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(TruncateToLow32(c.x), c.expected) << c.x;
    }
}

// Where the value fits, the exact bit manipulation agrees with the plain
// conversion, fraction and sign included.
TEST(Truncation, Low32AgreesWithPlainConversionWhereItFits) {
    // 3479 steps of 1234567.891 span (-2^31, 2^31).
    for (int i = 0; i < 3479; ++i) {
        const double x = -2147483647.0 + i * 1234567.891;
        EXPECT_EQ(TruncateToLow32(x), static_cast<std::int32_t>(x)) << x;
        EXPECT_EQ(TruncateToInt32(x), static_cast<std::int32_t>(x)) << x;
    }
}

TEST(Truncation, Int32SaturatesOutsideItsRange) {
    const Case kCases[] = {
        {2147483647.9, 2147483647},
        {-2147483648.9, INT32_MIN},
        {kTwo31, INT32_MAX},
        {1e300, INT32_MAX},
        {-kTwo31 - 1.0, INT32_MIN},
        {kInf, INT32_MAX},
        {-kInf, INT32_MIN},
        {kNaN, INT32_MIN},
        {-0.5, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(TruncateToInt32(c.x), c.expected) << c.x;
    }
}

}  // namespace
}  // namespace ombrel
