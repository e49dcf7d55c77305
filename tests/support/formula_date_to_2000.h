// DateTo2000 worked out step by step as the rule reads, with the calendar's
// own formula: decode, read years below 100 as 1900 + year, apply the plain
// cutoff rule, encode the moved date. Only dates from 1 January 1 to 31
// December 1999 can move: a far date whose 16-bit year wraps into 1900-1999
// is not a twentieth-century date. The library's own DateTo2000 takes none of
// these steps at call time, so this is what it is compared with.
#pragma once

#include <cstdint>

#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "calendar/ymd_from_day.h"
#include "tests/support/plain_cutoff.h"

namespace ombrel::test_support {

// What the steps give for a date before any Number is known, so that a sweep
// decodes each date once and then tries many cutoffs.
struct FormulaDate {
    DayNumber date;
    std::int32_t year;  // as the rule reads it: 1 to 99 as 1901 to 1999
    DayNumber moved;    // the same month and day a hundred years on, if it can move
    bool canMove;

    explicit FormulaDate(DayNumber dayNumber) : date(dayNumber), year(0), moved(dayNumber), canMove(false) {
        if (date < kFirstDayOfYear1 || date > kLastDayOf1999) {
            return;
        }
        const Ymd decoded = YmdFromDay(date);
        year = decoded.year < 100 ? decoded.year + 1900 : decoded.year;
        canMove = year >= 1900 && year <= 1999;
        if (canMove) {
            moved = CheckedDayFromYmd(static_cast<std::int16_t>(year + 100), decoded.month, decoded.day);
        }
    }

    // The result under a cutoff year from PlainCutoffYear.
    DayNumber Under(std::int32_t plainCutoff) const { return canMove && year <= plainCutoff ? moved : date; }
};

inline DayNumber FormulaDateTo2000(DayNumber date, double number) {
    return FormulaDate(date).Under(PlainCutoffYear(number));
}

}  // namespace ombrel::test_support
