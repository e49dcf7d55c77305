// The month-length table used to validate dates.
//
// Shared by the whole process: every validated conversion with a month in
// range first stores the February length of its year in entry 2, then checks
// the day against the table. Entry 0 is never consulted. Callers enter the
// library from one thread at a time, so the table needs no lock: two threads
// in CheckedDayFromYmd at once race on entry 2, and one may check its day
// against the other's February. Code that validates dates on several threads
// calls StatelessCheckedDayFromYmd, which writes nothing.
#pragma once

#include <cstdint>

namespace ombrel {

inline constexpr int kMonthLengthEntries = 13;

extern std::uint16_t MonthLengths[kMonthLengthEntries];

}  // namespace ombrel
