// The validated encode with no side effect: the day number of a date that
// exists, February's length worked out from the year on each call and kept
// nowhere.
//
// CheckedDayFromYmd gives the same answer for every input, but stores
// February's length in the process-wide MonthLengths on the way (see
// month_lengths.h), so two threads validating dates at once race on that
// entry: one can read the other's February. This one writes nothing, and may
// be called from any number of threads at once. The module keeps the table
// for CheckedDayFromYmd; a program that reads dates on several threads uses
// this.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/leap_year.h"

namespace ombrel {

namespace stateless_checked_detail {

// The month lengths of a common year, read-only; entry 0 is never read.
inline constexpr std::array<std::uint16_t, 13> kCommonYearMonthLengths = {0,  31, 28, 31, 30, 31, 30,
                                                                          31, 31, 30, 31, 30, 31};

}  // namespace stateless_checked_detail

// The day number of a valid date, or kInvalidDay.
constexpr DayNumber StatelessCheckedDayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept {
    if (year < kFirstValidYear || month < 1 || month > 12) {
        return kInvalidDay;
    }
    const std::uint16_t length =
        month == 2 && IsLeapYear(year) ? 29 : stateless_checked_detail::kCommonYearMonthLengths[month];
    if (day < 1 || day > length) {
        return kInvalidDay;
    }
    return DayFromYmd(year, month, day);
}

static_assert(StatelessCheckedDayFromYmd(2000, 2, 29) == 2451603 &&
              StatelessCheckedDayFromYmd(1900, 2, 29) == kInvalidDay);

}  // namespace ombrel
