// A calendar date as a comparable, printable value, for tables of cases.
#pragma once

#include <cstdint>
#include <ostream>

#include "calendar/day_number.h"

namespace ombrel::testing {

struct Ymd {
    std::int16_t year;
    std::uint16_t month;
    std::uint16_t day;
    friend bool operator==(const Ymd&, const Ymd&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Ymd& date) {
        return out << date.year << '-' << date.month << '-' << date.day;
    }
};

inline Ymd Decode(DayNumber dayNumber) {
    Ymd date{};
    YmdFromDay(dayNumber, date.year, date.month, date.day);
    return date;
}

inline DayNumber Encode(const Ymd& date) { return CheckedDayFromYmd(date.year, date.month, date.day); }

}  // namespace ombrel::testing
