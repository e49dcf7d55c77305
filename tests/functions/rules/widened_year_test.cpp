// Years 1 to 99 read as 1901 to 1999, and no other year otherwise.
#include <gtest/gtest.h>

#include <cstdint>

#include "functions/rules/widened_year.h"

namespace ombrel {
namespace {

TEST(WidenedYear, OnlyTheYearsOneTo99Widen) {
    struct Case {
        std::int32_t year;
        std::int32_t widened;
    };
    constexpr Case kCases[] = {
        {1, 1901},   {2, 1902},      {50, 1950},     {98, 1998},       {99, 1999},  // read as the 1900s
        {0, 0},      {-1, -1},       {-99, -99},     {-100, -100},     {-4713, -4713},
        {100, 100},  {101, 101},     {1899, 1899},   {1900, 1900},     {1999, 1999},
        {2000, 2000}, {INT16_MIN, INT16_MIN}, {INT16_MAX, INT16_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(WidenedYear(c.year), c.widened) << c.year;
    }
}

// Across the whole 16-bit range: a widened year lies in the 1900s exactly
// for the years 1 to 99 and 1900 to 1999, and every other year keeps its
// value.
TEST(WidenedYear, LandsInThe1900sExactlyForTheEarlyAndTheTwentiethCenturyYears) {
    for (std::int32_t year = INT16_MIN; year <= INT16_MAX; ++year) {
        const bool early = year >= 1 && year <= 99;
        const bool twentieth = year >= 1900 && year <= 1999;
        const std::int32_t widened = WidenedYear(year);
        ASSERT_EQ(widened >= 1900 && widened <= 1999, early || twentieth) << year;
        ASSERT_EQ(widened, early ? year + 1900 : year) << year;
    }
}

}  // namespace
}  // namespace ombrel
