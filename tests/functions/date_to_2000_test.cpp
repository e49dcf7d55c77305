// DateTo2000 through call blocks laid out as the host lays them out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "calendar/day_number.h"
#include "functions/date_to_2000.h"
#include "records/error_index.h"
#include "tests/support/formula_date_to_2000.h"
#include "tests/support/patterned_call.h"
#include "tests/support/plain_calendar.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

using test_support::Encode;
using test_support::PatternedCall;

struct Outcome {
    std::int32_t code;
    DayNumber result;
    std::ptrdiff_t changedHostByte;
};

Outcome Call(DayNumber date, double number) {
    PatternedCall call(2);
    call.SetDate(1, date);
    call.SetNumber(2, number);
    call.Seal();
    const std::int32_t code = DateTo2000(static_cast<CallBlock*>(call.Block()));
    return {code, call.ResultDate(), call.FirstChangedHostByte()};
}

struct Case {
    DayNumber date;
    double number;
    DayNumber expected;
};

// clang-format off
const Case kCases[] = {
    // Number 5000.0: cutoff 1950.
    {2433447, 5000.0, 2469972},                     // 15 June 1950 -> 15 June 2050
    {2415020, 5000.0, 2451544},                     // 1 January 1900 -> 1 January 2000
    {2416539, 5000.0, 2453064},                     // 29 February 1904 -> 29 February 2004
    {2415079, 5000.0, 2451604},                     // 1 March 1900 -> 1 March 2000
    {Encode({1951, 1, 1}), 5000.0, Encode({1951, 1, 1})},      // after the cutoff
    {Encode({1899, 12, 31}), 5000.0, Encode({1899, 12, 31})},  // before 1900
    {2451544, 5000.0, 2451544},                     // 1 January 2000 stays
    {1739485, 5000.0, 2469972},                     // 15 June 50 reads as 1950
    {Encode({-50, 6, 15}), 5000.0, Encode({-50, 6, 15})},      // -50 + 1900 = 1850
    {Encode({49, 6, 15}), 5000.0, Encode({2049, 6, 15})},
    {Encode({49, 6, 15}), 4800.0, Encode({49, 6, 15})},        // cutoff 1948: keeps year 49
    {Encode({1, 1, 1}), 5000.0, Encode({2001, 1, 1})},
    // Other cutoffs.
    {2451543, 9900.0, 2488068},                     // 31 December 1999 -> 31 December 2099, cutoff 1999
    {Encode({1900, 12, 31}), 0.0, Encode({2000, 12, 31})},     // cutoff 1900
    {Encode({1901, 1, 1}), 0.0, Encode({1901, 1, 1})},
    {Encode({1949, 12, 31}), 4999.0, Encode({2049, 12, 31})},  // 49.99: cutoff 1949
    {Encode({1950, 1, 1}), 4999.0, Encode({1950, 1, 1})},
    {Encode({1900, 1, 1}), -100.0, Encode({1900, 1, 1})},      // cutoff 1899: nothing moves
    {Encode({1900, 1, 1}), -99.0, Encode({2000, 1, 1})},       // -0.99 truncates to 0
};
// clang-format on

TEST(DateTo2000, MovesTwentiethCenturyDatesUpToTheCutoff) {
    for (const Case& c : kCases) {
        const Outcome outcome = Call(c.date, c.number);
        EXPECT_EQ(outcome.code, 0) << c.date << " with " << c.number;
        EXPECT_EQ(outcome.result, c.expected) << c.date << " with " << c.number;
        EXPECT_EQ(outcome.changedHostByte, -1) << c.date << " with " << c.number;
    }
}

// The days of the years 1-99 and 1900-1999, the dates that can move, by the
// plain calendar.
std::int32_t PlainDaysThatCanMove() {
    using test_support::PlainDayNumber;
    return (PlainDayNumber(100, 1, 1) - PlainDayNumber(1, 1, 1)) + (PlainDayNumber(2000, 1, 1) - PlainDayNumber(1900, 1, 1));
}

// With cutoff 1999 each date of 1900-1999 moves to the same month and day a
// century later, each date of the years 1-99 to the same in 2001-2099, and
// no other date moves, from a year before year 1 to a year after 1999: each
// result against the plain calendar, and the dates that moved counted
// against the days of those years.
TEST(DateTo2000, EveryTwentiethCenturyDateKeepsItsMonthAndDay) {
    using test_support::PlainDate;
    using test_support::PlainDayNumber;
    std::int32_t moved = 0;
    for (DayNumber date = PlainDayNumber(-1, 1, 1); date <= PlainDayNumber(2000, 12, 31); ++date) {
        const Ymd before = PlainDate(date);
        const int year = before.year;
        const int movedYear = year >= 1 && year <= 99 ? year + 2000 : year >= 1900 && year <= 1999 ? year + 100 : year;
        const DayNumber expected = movedYear == year ? date : PlainDayNumber(movedYear, before.month, before.day);
        const DayNumber result = Call(date, 9900.0).result;
        if (result != expected) {
            ADD_FAILURE() << before << " (" << date << ") became " << result << ", plainly " << expected;
            return;
        }
        moved += result != date ? 1 : 0;
    }
    EXPECT_EQ(moved, PlainDaysThatCanMove());
}

// Every date that could move, and a margin either side, under a Number for
// every cutoff from 1899 to 2000 and for each class of Number, against the
// rule worked out step by step with the calendar's formula.
TEST(DateTo2000, AgreesWithTheFormulaForEveryCutoff) {
    std::vector<double> numbers;
    for (int value = -2; value <= 101; ++value) {
        numbers.push_back(value * 100.0);
        numbers.push_back(value * 100.0 + 99.0);  // the same value, nearly the next
    }
    for (const double special : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 4.94e-324, -4.94e-324,
                                 (4294967296.0 + 50) * 100, std::ldexp(100.0, 31), 1e300}) {
        numbers.push_back(special);
    }
    std::vector<std::int32_t> cutoffs;
    for (const double number : numbers) cutoffs.push_back(test_support::PlainCutoffYear(number));
    std::vector<std::int64_t> moves(numbers.size());
    for (DayNumber date = kFirstDayOfYear1 - 1000; date <= kFirstDayOf2000 + 1000; ++date) {
        const test_support::FormulaDate formula(date);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const DayNumber expected = formula.Under(cutoffs[k]);
            const DayNumber result = MoveDateTo2000(date, numbers[k]);
            if (result != expected) {
                ADD_FAILURE() << "date " << date << " with " << numbers[k] << ": " << result << ", by the formula "
                              << expected;
                return;
            }
            moves[k] += result != date ? 1 : 0;
        }
    }
    // 9900.0 moves every day of 1900-1999 and of the years 1-99.
    EXPECT_EQ(moves[static_cast<std::size_t>(2 * (99 + 2))], PlainDaysThatCanMove());
    EXPECT_EQ(numbers[static_cast<std::size_t>(2 * (99 + 2))], 9900.0);
}

// A far date whose 16-bit year wraps into the twentieth century is no
// twentieth-century date, and neither is any date past 1999.
TEST(DateTo2000, FarDatesNeverMove) {
    constexpr DayNumber kFar[] = {
        26369980,  // 15 June 67486, decodes as 1950
        -2127980104,  // decodes as 1 January 1900
        -2128674110,  // decodes as year 0, which would read as 1900
        kLastDayOf1999 + 1, kFirstDayOfYear1 - 1, 0, -1, INT32_MIN, INT32_MAX,
    };
    for (const DayNumber date : kFar) {
        const Outcome outcome = Call(date, 9900.0);
        EXPECT_EQ(outcome.code, 0) << date;
        EXPECT_EQ(outcome.result, date) << date;
    }
}

// A Number with no value moves nothing; one too large for 32 bits counts by
// the low 32 bits of its formula value.
TEST(DateTo2000, NumbersBeyondRangeGiveDefinedCutoffs) {
    constexpr DayNumber kJune1950 = 2433447;
    const Case kCases[] = {
        {kJune1950, std::numeric_limits<double>::quiet_NaN(), kJune1950},
        {kJune1950, std::numeric_limits<double>::infinity(), kJune1950},
        {kJune1950, -std::numeric_limits<double>::infinity(), kJune1950},
        {kFirstDayOf1900, 1e300, kFirstDayOf2000},               // cutoff 1900
        {kFirstDayOf1900, std::ldexp(100.0, 32), kFirstDayOf2000},
        {kFirstDayOf1900, std::ldexp(100.0, 31), kFirstDayOf1900},  // negative cutoff
    };
    for (const Case& c : kCases) {
        const Outcome outcome = Call(c.date, c.number);
        EXPECT_EQ(outcome.code, 0) << c.number;
        EXPECT_EQ(outcome.result, c.expected) << c.number;
    }
}

// The result fills the whole slot: on a 64-bit build the Date is widened
// with its sign, so no byte of the slot keeps what was there before.
TEST(DateTo2000, DateResultFillsTheWholeSlot) {
    for (const DayNumber date : {DayNumber{2469972}, DayNumber{-5}, INT32_MIN}) {
        PatternedCall call(2);
        call.SetDate(1, date);
        call.SetNumber(2, 5000.0);
        call.Seal();
        ASSERT_EQ(DateTo2000(static_cast<CallBlock*>(call.Block())), 0);
        EXPECT_EQ(call.ResultWord(), static_cast<std::uintptr_t>(static_cast<std::intptr_t>(date))) << date;
    }
}

}  // namespace
}  // namespace ombrel
