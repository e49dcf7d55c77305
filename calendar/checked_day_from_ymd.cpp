#include "calendar/checked_day_from_ymd.h"

#include "calendar/day_from_ymd.h"
#include "calendar/month_lengths.h"

namespace ombrel {

namespace {

// Gregorian rule from 1582, the year of the reform, Julian before it. The
// Julian test takes the signed remainder: -4 and -8 are leap, -1 to -3 not.
constexpr bool IsLeapYear(std::int32_t year) noexcept {
    if (year >= 1582) {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }
    return year % 4 == 0;
}

}  // namespace

DayNumber CheckedDayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept {
    if (year < kFirstValidYear) {
        return kInvalidDay;
    }
    const bool leap = IsLeapYear(year);
    if (month < 1 || month > 12) {
        return kInvalidDay;
    }
    MonthLengths[2] = leap ? 29 : 28;
    if (day < 1 || day > MonthLengths[month]) {
        return kInvalidDay;
    }
    return DayFromYmd(year, month, day);
}

}  // namespace ombrel
