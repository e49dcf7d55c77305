/*
 * Gives the shared month-length table its storage and starting values.
 */
#include "calendar/month_lengths.h"

namespace ombrel {

// Must stay writable: CheckedDayFromYmd overwrites February's 28, with 29 for 2000.
std::uint16_t MonthLengths[kMonthLengthEntries] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace ombrel
