// The validated encode: the day number of a date that exists.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

namespace ombrel {

// The day number of a valid date, or kInvalidDay. Records the February length
// of the year in MonthLengths on the way (see month_lengths.h), so it is not
// to run on two threads at once; StatelessCheckedDayFromYmd
// (stateless_checked_day_from_ymd.h) gives the same answers and writes
// nothing.
DayNumber CheckedDayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept;

}  // namespace ombrel
