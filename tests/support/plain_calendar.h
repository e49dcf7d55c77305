// The calendar written out plainly, as its rules read, for tests to compare
// the library's formula with: Gregorian from 15 October 1582, Julian before
// (a year is leap when its signed remainder by 4 is zero), no year 0, and the
// ten days 5 to 14 October 1582 that the reform dropped. Day numbers count
// from 1 January -4713, numbered 0, one a day.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/ymd.h"

namespace ombrel::test_support {

inline constexpr int kPlainFirstYear = -4713;
inline constexpr int kPlainLastYear = 9999;

constexpr bool PlainIsLeap(int year) {
    if (year >= 1582) {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }
    return year % 4 == 0;
}

constexpr int PlainDaysInMonth(int year, int month) {
    constexpr int kLengths[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && PlainIsLeap(year) ? 29 : kLengths[month];
}

constexpr bool PlainIsDroppedByReform(int year, int month, int day) {
    return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

constexpr int PlainDaysInYear(int year) {
    const int days = PlainIsLeap(year) ? 366 : 365;
    return year == 1582 ? days - 10 : days;
}

// The first day number of every year from kPlainFirstYear to
// kPlainLastYear, counted once, year by year.
inline const std::vector<DayNumber>& PlainYearStarts() {
    static const std::vector<DayNumber> starts = [] {
        std::vector<DayNumber> all;
        DayNumber next = 0;
        for (int year = kPlainFirstYear; year <= kPlainLastYear; ++year) {
            all.push_back(next);
            if (year != 0) {
                next += PlainDaysInYear(year);
            }
        }
        return all;
    }();
    return starts;
}

// The day number of a date of the plain calendar: its year's first day, the
// months before it, the days before it in its month.
inline DayNumber PlainDayNumber(int year, int month, int day) {
    DayNumber n = PlainYearStarts()[static_cast<std::size_t>(year - kPlainFirstYear)];
    for (int m = 1; m < month; ++m) {
        n += PlainDaysInMonth(year, m);
    }
    n += day - 1;
    if (year == 1582 && (month > 10 || (month == 10 && day > 14))) {
        n -= 10;
    }
    return n;
}

// The date of a day number from 0 to the first day after kPlainLastYear.
inline Ymd PlainDate(DayNumber n) {
    const std::vector<DayNumber>& starts = PlainYearStarts();
    // The last year whose first day is not after n; year 0 has no days, and
    // shares its first day with year 1.
    const auto after = std::upper_bound(starts.begin(), starts.end(), n);
    int year = kPlainFirstYear + static_cast<int>(after - starts.begin()) - 1;
    DayNumber left = n - starts[static_cast<std::size_t>(year - kPlainFirstYear)];
    int month = 1;
    int day = 1;
    for (;; ++month) {
        int length = PlainDaysInMonth(year, month);
        if (year == 1582 && month == 10) {
            length -= 10;
        }
        if (left < length) {
            day = left + 1;
            break;
        }
        left -= length;
    }
    if (year == 1582 && month == 10 && day > 4) {
        day += 10;
    }
    return {static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day)};
}

}  // namespace ombrel::test_support
