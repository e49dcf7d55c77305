/*
 * Refuses a bad year, month or day in that order, so the month is in range before it indexes
 * MonthLengths, then encodes.
 */
#include "calendar/checked_day_from_ymd.h"

#include "calendar/day_from_ymd.h"
#include "calendar/leap_year.h"
#include "calendar/month_lengths.h"

namespace ombrel {

DayNumber CheckedDayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept {
    if (year < kFirstValidYear) {
        return kInvalidDay;
    }
    const bool leap = IsLeapYear(year);
    if (month < 1 || month > 12) {
        return kInvalidDay;
    }
    // Must precede the day check: for 1900 it stores 28, so 29 February is refused.
    MonthLengths[2] = leap ? 29 : 28;
    if (day < 1 || day > MonthLengths[month]) {
        return kInvalidDay;
    }
    return DayFromYmd(year, month, day);
}

}  // namespace ombrel
