// The decode: year, month and day of a day number, by the host's
// floating-point formula. Its results depend on IEEE double rounding at the
// truncation boundaries, so every build runs with SSE2 doubles and no
// contraction (see cmake/FloatingPoint.cmake).
#pragma once

#include "calendar/day_number.h"
#include "calendar/ymd.h"

namespace ombrel {

// Year, month and day of a day number. Each is kept in 16 bits: far outside
// the round-trip range the year wraps (26369980, in year 67486, reads as
// 1950). Defined for every 32-bit input. No state: any thread.
Ymd YmdFromDay(DayNumber dayNumber) noexcept;

}  // namespace ombrel
