// Which dates CheckedDayFromYmd accepts, and what it leaves in MonthLengths.
#include <gtest/gtest.h>

#include "calendar/day_number.h"
#include "calendar/month_lengths.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

using test_support::Encode;
using ombrel::Ymd;

TEST(Validation, RejectsDatesThatDoNotExist) {
    constexpr Ymd kInvalid[] = {
        {1900, 2, 29},   // Gregorian century year, not leap
        {2001, 2, 29},
        {2000, 0, 1},    // month 0
        {2000, 13, 1},   // month 13
        {2000, 65535, 1},
        {2000, 1, 0},    // day 0
        {2000, 4, 31},
        {2000, 1, 32},
        {-4714, 1, 1},   // before the count starts
        {-32768, 1, 1},
    };
    for (const Ymd& date : kInvalid) {
        EXPECT_EQ(Encode(date), kInvalidDay) << date;
    }
}

TEST(Validation, AcceptsLeapDaysOfBothRules) {
    constexpr Ymd kValid[] = {
        {2000, 2, 29},   // Gregorian, divisible by 400
        {1600, 2, 29},
        {1500, 2, 29},   // Julian rule below 1582: every fourth year
        {-4, 2, 29},     // Julian, negative: signed remainder 0
        {-4713, 1, 1},
        {32767, 12, 31},
    };
    for (const Ymd& date : kValid) {
        EXPECT_NE(Encode(date), kInvalidDay) << date;
    }
    EXPECT_EQ(Encode({-4713, 1, 1}), 0);
    EXPECT_EQ(Encode({-1, 2, 29}), kInvalidDay);
    EXPECT_EQ(Encode({-3, 2, 29}), kInvalidDay);
}

// February's entry holds the length for the year of the last conversion that
// got past the month check, whether or not the day then passed.
TEST(Validation, MonthLengthsKeepsFebruaryOfTheLastCheckedYear) {
    Encode({2001, 6, 1});
    EXPECT_EQ(MonthLengths[2], 28);
    Encode({2000, 6, 1});
    EXPECT_EQ(MonthLengths[2], 29);
    Encode({2001, 2, 30});  // day rejected after the entry is set
    EXPECT_EQ(MonthLengths[2], 28);

    Encode({2000, 1, 1});
    ASSERT_EQ(MonthLengths[2], 29);
    Encode({-4714, 1, 1});  // year rejected: entry untouched
    EXPECT_EQ(MonthLengths[2], 29);
    Encode({2001, 13, 1});  // month rejected: entry untouched
    EXPECT_EQ(MonthLengths[2], 29);
    Encode({2001, 0, 1});
    EXPECT_EQ(MonthLengths[2], 29);

    const std::uint16_t kOtherMonths[] = {0, 31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        if (month != 2) {
            EXPECT_EQ(MonthLengths[month], kOtherMonths[month]) << month;
        }
    }
}

}  // namespace
}  // namespace ombrel
