// StatelessCheckedDayFromYmd, the validated encode that writes nothing,
// against the calendar written out plainly.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/month_lengths.h"
#include "calendar/stateless_checked_day_from_ymd.h"
#include "tests/support/plain_calendar.h"

namespace ombrel {
namespace {

using test_support::kPlainLastYear;
using test_support::PlainDayNumber;
using test_support::PlainDaysInMonth;

// What the plain calendar says of a date: kInvalidDay, or its number. Year
// 0 is counted as year -1 (the count has no year 0), but keeps the leap
// day its rule gives it, which falls on 1 March -1. Beyond the plain
// calendar's last year, nothing is known but validity: -2 there.
DayNumber PlainAnswer(int year, unsigned month, unsigned day) {
    if (year < kFirstValidYear || month < 1 || month > 12 || day < 1 ||
        day > static_cast<unsigned>(PlainDaysInMonth(year, static_cast<int>(month)))) {
        return kInvalidDay;
    }
    if (year > kPlainLastYear) {
        return -2;
    }
    if (year == 0) {
        return month == 2 && day == 29 ? PlainDayNumber(-1, 3, 1)
                                       : PlainDayNumber(-1, static_cast<int>(month), static_cast<int>(day));
    }
    return PlainDayNumber(year, static_cast<int>(month), static_cast<int>(day));
}

// Every 16-bit year, with every month and day of the calendar and those just
// beyond, and the largest: a valid date gets the plain calendar's number,
// and beyond its last year the number after the valid date before it.
TEST(StatelessValidation, EverySixteenBitYearAgainstThePlainCalendar) {
    constexpr std::uint16_t kFarMonth = 65535;
    constexpr std::uint16_t kFarDay = 65535;
    std::int64_t failures = 0;
    DayNumber previous = kInvalidDay;
    for (int year = -32768; year <= 32767; ++year) {
        for (unsigned month = 0; month <= 14; ++month) {
            const auto m = static_cast<std::uint16_t>(month == 14 ? kFarMonth : month);
            for (unsigned day = 0; day <= 33; ++day) {
                const auto d = static_cast<std::uint16_t>(day == 33 ? kFarDay : day);
                const DayNumber got = StatelessCheckedDayFromYmd(static_cast<std::int16_t>(year), m, d);
                DayNumber expected = PlainAnswer(year, m, d);
                if (expected == -2) {
                    expected = previous + 1;
                }
                if (got != expected && ++failures <= 5) {
                    ADD_FAILURE() << year << '-' << m << '-' << d << " gives " << got << ", expected " << expected;
                }
                if (expected != kInvalidDay) {
                    previous = expected;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// The table that CheckedDayFromYmd keeps is neither read nor written: a
// leap day is valid while the table holds a common February, and the table
// keeps whatever it held.
TEST(StatelessValidation, LeavesMonthLengthsAlone) {
    ASSERT_NE(CheckedDayFromYmd(2001, 6, 1), kInvalidDay);
    ASSERT_EQ(MonthLengths[2], 28);
    EXPECT_EQ(StatelessCheckedDayFromYmd(2000, 2, 29), 2451603);
    EXPECT_EQ(MonthLengths[2], 28);

    ASSERT_NE(CheckedDayFromYmd(2000, 6, 1), kInvalidDay);
    ASSERT_EQ(MonthLengths[2], 29);
    EXPECT_EQ(StatelessCheckedDayFromYmd(1999, 2, 29), kInvalidDay);
    EXPECT_EQ(StatelessCheckedDayFromYmd(1999, 3, 1), 2451238);
    EXPECT_EQ(MonthLengths[2], 29);
}

}  // namespace
}  // namespace ombrel
