// The day number of a date, without validation. Integer arithmetic only, and
// constexpr, so that tables of day numbers can be made at compile time from
// the same formula that runs at call time.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"
#include "calendar/month_span.h"

namespace ombrel {

namespace day_from_ymd_detail {

// (y * 100.0 + m) * 100.0 + day, the date as a number to compare with the
// first day of the reform, 15821015.0, in its exact integer form: the
// double expression is exact for these operands.
constexpr std::int32_t DateKey(std::int32_t y, std::int32_t m, std::int32_t day) noexcept {
    return y * 10000 + m * 100 + day;
}

// The key rises with each operand, so its extremes lie at the corners of the
// operands' ranges (y in [-32768, 32767], m in [3, 65535], day in
// [0, 65535]); both fit 32 bits.
static_assert(DateKey(-32768, 3, 0) == -327679700 && DateKey(32767, 65535, 65535) == 334289035);

}  // namespace day_from_ymd_detail

// Defined for every 16-bit input; a date that does not exist gets the number
// that the formula gives. No state: any thread.
constexpr DayNumber DayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept {
    // There is no year 0 in the count: year -1 becomes 0, and 0 stays 0.
    std::int32_t y = year < 0 ? year + 1 : year;  // [-32767, 32767]
    std::int32_t m = month;                       // [0, 65535]
    // January and February count as months 13 and 14 of the year before, so
    // that the leap day falls at the end of the counted year.
    const bool early = m <= 2;
    y = early ? y - 1 : y;   // [-32768, 32767]
    m = early ? m + 12 : m;  // [3, 65535]

    // The host's formula works in doubles: (y * 100.0 + m) * 100.0 + day, and
    // trunc(y * 0.01) and trunc(y * 365.25). For 16-bit operands each has an
    // exact integer form with the same value, used here because it is
    // shorter: the first is exact in doubles; y * 0.01 never rounds across an
    // integer, so it truncates to y / 100; y * 365.25 is 365y + y/4 plus a
    // fraction of the sign of y, so it truncates to 365y + y / 4.
    //
    // From 15 October 1582 on the Gregorian rule drops three leap days every
    // four centuries. a is in [-327, 327] and g in [-244, 248], as y / 100
    // gives for y in [-32768, 32767]: 16 bits hold both.
    std::int16_t g = 0;
    if (day_from_ymd_detail::DateKey(y, m, day) >= 15821015) {  // [-327679700, 334289035]
        const auto a = static_cast<std::int16_t>(y / 100);
        g = static_cast<std::int16_t>(a / 4 - a + 2);
    }
    // The month term is at most trunc(65536 * 30.6001) = 2005408. The year
    // term 365y + y / 4 rises with y, so over y in [-32768, 32767] it lies
    // in [-11960320 - 8192, 11959955 + 8191] = [-11968512, 11968146]: the
    // sum fits 32 bits.
    return MonthSpanDays(m + 1) + 365 * y + y / 4 + g + day + 1720994;
}

}  // namespace ombrel
