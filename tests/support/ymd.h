// Calendar dates in test tables: printable, and decoded or encoded in one
// call.
#pragma once

#include <ostream>

#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "calendar/ymd_from_day.h"

namespace ombrel {

inline std::ostream& operator<<(std::ostream& out, const Ymd& date) {
    return out << date.year << '-' << date.month << '-' << date.day;
}

}  // namespace ombrel

namespace ombrel::test_support {

inline Ymd Decode(DayNumber dayNumber) { return YmdFromDay(dayNumber); }

inline DayNumber Encode(const Ymd& date) { return CheckedDayFromYmd(date.year, date.month, date.day); }

}  // namespace ombrel::test_support
