#include "functions/date_to_2000.h"

#include <array>
#include <cstddef>

#include "calendar/day_from_ymd.h"
#include "functions/cutoff_thresholds.h"
#include "functions/rules/widened_year.h"
#include "records/formula_arguments.h"

namespace ombrel {

namespace {

// The dates that can move: those of 1900-1999, and those of the years 1-99,
// which read as 1901-1999 (functions/rules/widened_year.h). In both spans
// the host's decode gives the true calendar date (Julian in years 1-99,
// Gregorian from 1900), so a date moves exactly when it lies before the first
// day of the first year that does not move, and moving it adds the days of
// the hundred years it skips. No floating-point arithmetic is left at call
// time.
constexpr DayNumber kFirstDayOfYear100 = DayFromYmd(100, 1, 1);
static_assert(kFirstDayOfYear1 == DayFromYmd(kFirstWidenedYear, 1, 1) && kLastWidenedYear + 1 == 100);
constexpr DayNumber kFirstOfMarch1900 = DayFromYmd(1900, 3, 1);

// 1900 is a common year and 2000 a leap year, so from a January or February
// date of 1900 the century holds 24 leap days; from 1 March 1900 on, every
// hundred years up to 1999 + 100 hold 25 (2000 counts, 2100 is out of reach).
constexpr std::int32_t kCenturyFromEarly1900 = DayFromYmd(2000, 1, 1) - DayFromYmd(1900, 1, 1);
constexpr std::int32_t kCenturyFromMarch1900 = DayFromYmd(2000, 3, 1) - DayFromYmd(1900, 3, 1);
// Years 1-99 are Julian and 2001-2099 Gregorian, and both have leap years
// exactly where the year is a multiple of 4: the years line up day by day.
constexpr std::int32_t kYear1To2001 = DayFromYmd(2001, 1, 1) - DayFromYmd(1, 1, 1);
static_assert(kCenturyFromEarly1900 == 36524 && kCenturyFromMarch1900 == 36525 && kYear1To2001 == 730487);

constexpr std::size_t kCutoffs = kHighestMovingCutoff - kLowestMovingCutoff + 1;

constexpr std::size_t CutoffIndex(std::int32_t movingCutoff) noexcept {
    return static_cast<std::size_t>(movingCutoff - kLowestMovingCutoff);
}

// For each clamped cutoff, where the moving dates of each span end: the
// first day of the first year that does not move, worked out from the year
// rule and the calendar at compile time.
struct MovingDays {
    DayNumber endOf1900s;   // [1 January 1900, 1 January 2000]
    DayNumber endOfEarly;   // [1 January 1, 1 January 100]
};

constexpr std::array<MovingDays, kCutoffs> MakeMovingDays() {
    std::array<MovingDays, kCutoffs> table{};
    for (std::size_t i = 0; i < kCutoffs; ++i) {
        const std::int32_t cutoff = kLowestMovingCutoff + static_cast<std::int32_t>(i);
        std::int32_t stay = kFirstMovingYear;  // the first year that stays
        while (stay <= kLastMovingYear && YearMoves(stay, cutoff)) {
            ++stay;
        }
        // The first early year that stays, as the early years read; year 1
        // when none moves.
        std::int32_t earlyStay = kFirstWidenedYear;
        while (earlyStay <= kLastWidenedYear && YearMoves(WidenedYear(earlyStay), cutoff)) {
            ++earlyStay;
        }
        table[i] = {DayFromYmd(static_cast<std::int16_t>(stay), 1, 1),
                    DayFromYmd(static_cast<std::int16_t>(earlyStay), 1, 1)};
    }
    return table;
}

constexpr auto kMovingDays = MakeMovingDays();
static_assert(kMovingDays[CutoffIndex(1899)].endOf1900s == kFirstDayOf1900);
static_assert(kMovingDays[CutoffIndex(1899)].endOfEarly == kFirstDayOfYear1);
static_assert(kMovingDays[CutoffIndex(1950)].endOf1900s == DayFromYmd(1951, 1, 1));
static_assert(kMovingDays[CutoffIndex(1950)].endOfEarly == DayFromYmd(51, 1, 1));
static_assert(kMovingDays[CutoffIndex(1999)].endOf1900s == kFirstDayOf2000);
static_assert(kMovingDays[CutoffIndex(1999)].endOfEarly == kFirstDayOfYear100);

}  // namespace

DayNumber MoveDateTo2000(DayNumber date, double number) noexcept {
    const MovingDays& moving = kMovingDays[CutoffIndex(MovingCutoff(number))];
    // Each span test is one unsigned comparison, so that a far date, whose
    // 16-bit year would wrap into 1900-1999 when decoded (15 June 67486 reads
    // as 1950), never passes for a twentieth-century one. The shift is
    // selected without branches: dates arrive in no order a predictor learns.
    const auto at = static_cast<std::uint32_t>(date);
    const bool in1900s = at - static_cast<std::uint32_t>(kFirstDayOf1900) <
                         static_cast<std::uint32_t>(moving.endOf1900s - kFirstDayOf1900);
    const bool inEarly = at - static_cast<std::uint32_t>(kFirstDayOfYear1) <
                         static_cast<std::uint32_t>(moving.endOfEarly - kFirstDayOfYear1);
    const std::int32_t centuryShift = date < kFirstOfMarch1900 ? kCenturyFromEarly1900 : kCenturyFromMarch1900;
    return date + (in1900s ? centuryShift : 0) + (inEarly ? kYear1To2001 : 0);
}

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) DateTo2000(ombrel::CallBlock* block) noexcept {
    using namespace ombrel;
    FormulaArguments arguments{};
    if (!FetchFormulaArguments(block, arguments)) {
        return kCallFailed;
    }
    SetDateResult(block, MoveDateTo2000(DateValue(arguments.first), NumberValue(arguments.second)));
    return kCallSucceeded;
}
