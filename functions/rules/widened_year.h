// Years 1 to 99 count as 1901 to 1999: DateTo2000 moves a Date of 15 June 50
// as it would one of 15 June 1950, to 15 June 2050. No other year is read
// otherwise: year 0, which the calendar has not (its dates are those of year
// -1), and the years before it stay as they are, so none of them moves.
// ufhost's scan widens a Date value's year with this same function.
// No state: any thread.
#pragma once

#include <cstdint>

namespace ombrel {

inline constexpr std::int32_t kFirstWidenedYear = 1;
inline constexpr std::int32_t kLastWidenedYear = 99;
inline constexpr std::int32_t kWidening = 1900;

// The year as the rule reads it.
constexpr std::int32_t WidenedYear(std::int32_t year) noexcept {
    return year >= kFirstWidenedYear && year <= kLastWidenedYear ? year + kWidening : year;
}

static_assert(WidenedYear(1) == 1901 && WidenedYear(99) == 1999 && WidenedYear(100) == 100 && WidenedYear(0) == 0 &&
              WidenedYear(-1) == -1 && WidenedYear(1950) == 1950);

}  // namespace ombrel
