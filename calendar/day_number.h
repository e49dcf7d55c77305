// Day numbers: the host's encoding of a Date.
//
// Dates before 15 October 1582 count in the Julian calendar, dates from then
// on in the Gregorian one; negative years count the years before year 1, and
// year 0 is read as year -1. The conversions are the host's own arithmetic:
// day_from_ymd.h and checked_day_from_ymd.h encode, ymd_from_day.h decodes.
//
// Nothing here knows the host's call records.
//
// Threads: the calendar is arithmetic on its arguments and may run on any
// number of threads at once, with one exception: CheckedDayFromYmd writes
// February's entry of the process-wide MonthLengths (month_lengths.h), so no
// two threads may be in it at once. StatelessCheckedDayFromYmd gives its
// answers and writes nothing.
#pragma once

#include <cstdint>

namespace ombrel {

// Consecutive days have consecutive numbers; 1 January 2000 is 2451544.
using DayNumber = std::int32_t;

// CheckedDayFromYmd's answer for a date that does not exist. The smallest
// valid result is 0, so this never stands for a date.
inline constexpr DayNumber kInvalidDay = -1;

// Landmarks of the encoding.
inline constexpr DayNumber kFirstJulianDay = 0;             // 1 January -4713
inline constexpr DayNumber kFirstDayOfYear1 = 1721423;      // 1 January 1
inline constexpr DayNumber kFirstGregorianDay = 2299160;    // 15 October 1582
inline constexpr DayNumber kFirstDayOf1900 = 2415020;       // 1 January 1900
inline constexpr DayNumber kLastDayOf1999 = 2451543;        // 31 December 1999
inline constexpr DayNumber kFirstDayOf2000 = 2451544;       // 1 January 2000

// The smallest year CheckedDayFromYmd accepts.
inline constexpr std::int16_t kFirstValidYear = -4713;

// YmdFromDay inverts CheckedDayFromYmd for every valid date in these years,
// except the dates of year 0 and 5 to 14 October 1582, which share their
// numbers with the dates of year -1 and 15 to 24 October 1582. From 6700 on
// the decode drifts: 1 March 6700 (4168243) decodes as 29 February.
inline constexpr std::int16_t kRoundTripFirstYear = -4713;
inline constexpr std::int16_t kRoundTripLastYear = 6699;

}  // namespace ombrel
