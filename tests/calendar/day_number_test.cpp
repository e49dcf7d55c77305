// Known dates and their day numbers, in both directions, and the places where
// the encoding is not one to one.
#include <gtest/gtest.h>

#include "calendar/day_from_ymd.h"
#include "calendar/day_number.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

using test_support::Decode;
using test_support::Encode;
using ombrel::Ymd;

struct WorkedPair {
    Ymd date;
    DayNumber dayNumber;
};

// Each pair holds both ways.
constexpr WorkedPair kWorkedPairs[] = {
    {{-4713, 1, 1}, 0},         // first day of the count
    {{-1, 12, 31}, 1721422},    // last day before year 1
    {{1, 1, 1}, 1721423},
    {{50, 6, 15}, 1739485},
    {{1500, 2, 29}, 2268991},   // Julian leap day in a century year
    {{1582, 10, 4}, 2299159},   // last Julian day
    {{1582, 10, 15}, 2299160},  // first Gregorian day
    {{1900, 1, 1}, 2415020},
    {{1904, 2, 29}, 2416539},
    {{1950, 6, 15}, 2433447},
    {{1970, 1, 1}, 2440587},
    {{1999, 12, 31}, 2451543},
    {{2000, 1, 1}, 2451544},
    {{2000, 2, 29}, 2451603},
    {{2050, 6, 15}, 2469972},
    {{2099, 12, 31}, 2488068},
};

TEST(DayNumber, WorkedPairsEncodeAndDecode) {
    for (const auto& [date, dayNumber] : kWorkedPairs) {
        EXPECT_EQ(Encode(date), dayNumber) << date;
        EXPECT_EQ(DayFromYmd(date.year, date.month, date.day), dayNumber) << date;
        EXPECT_EQ(Decode(dayNumber), date) << dayNumber;
    }
}

// x87 arithmetic, with its 64-bit significands, decodes 1 March of a century
// year that is not a multiple of 400 as 29 February. These pass only with
// IEEE double rounding.
TEST(DayNumber, FirstOfMarchInCenturyYears) {
    constexpr WorkedPair kCases[] = {
        {{1900, 2, 28}, 2415078},
        {{1900, 3, 1}, 2415079},
        {{2000, 2, 29}, 2451603},
        {{2000, 3, 1}, 2451604},
        {{2100, 2, 28}, 2488127},
        {{2100, 3, 1}, 2488128},
    };
    for (const auto& [date, dayNumber] : kCases) {
        EXPECT_EQ(Encode(date), dayNumber) << date;
        EXPECT_EQ(Decode(dayNumber), date) << dayNumber;
    }
    int leapCenturies = 0;
    for (std::int16_t year = 1600; year <= 6600; year = static_cast<std::int16_t>(year + 100)) {
        const DayNumber march = Encode({year, 3, 1});
        EXPECT_EQ(Decode(march), (Ymd{year, 3, 1}));
        // The day before 1 March is 29 February exactly in the leap centuries.
        const Ymd before = Decode(march - 1);
        EXPECT_EQ(before.month, 2) << year;
        leapCenturies += before.day == 29 ? 1 : 0;
        EXPECT_EQ(before.day == 29, year % 400 == 0) << year;
    }
    // 1600, 2000, ..., 6400: every fourth century.
    EXPECT_EQ(leapCenturies, 13);
}

// Beyond 6699 the decode drifts: (4168244 - 1867216.25) * 2.7379070069885075e-05
// is 62.99999999999999 in doubles and truncates to 62.
TEST(DayNumber, DecodeDriftsFrom6700) {
    EXPECT_EQ(Encode({6700, 3, 1}), 4168243);
    EXPECT_EQ(Decode(4168243), (Ymd{6700, 2, 29}));
}

// The ten days dropped by the reform still validate, and share their numbers
// with the ten days after the gap; decoding yields only the later ones.
TEST(DayNumber, ReformGapSharesNumbersWithTheDaysAfterIt) {
    for (std::uint16_t day = 5; day <= 14; ++day) {
        const DayNumber dropped = Encode({1582, 10, day});
        const auto later = static_cast<std::uint16_t>(day + 10);
        EXPECT_EQ(dropped, Encode({1582, 10, later})) << day;
        EXPECT_EQ(Decode(dropped), (Ymd{1582, 10, later})) << day;
    }
}

// There is no year 0: its dates get the numbers of year -1, which is what
// they decode as.
TEST(DayNumber, YearZeroReadsAsYearMinusOne) {
    constexpr Ymd kDates[] = {{0, 1, 1}, {0, 6, 15}, {0, 12, 31}};
    for (const Ymd& date : kDates) {
        const Ymd sameInYearMinusOne{-1, date.month, date.day};
        EXPECT_EQ(Encode(date), Encode(sameInYearMinusOne)) << date;
        EXPECT_EQ(Decode(Encode(date)), sameInYearMinusOne) << date;
    }
    // Year -1 is not a Julian leap year; year 0 would be, but has no days.
    EXPECT_EQ(Encode({-1, 2, 29}), kInvalidDay);
}

}  // namespace
}  // namespace ombrel
