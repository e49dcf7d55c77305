// Inputs far outside the calendar's useful range: every conversion must stay
// defined (the sanitizer build checks that) and keep its stated shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "calendar/day_from_ymd.h"
#include "calendar/day_number.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

using test_support::Decode;
using ombrel::Ymd;

// The year is kept in 16 bits, so it wraps: 15 June 67486 reads as 1950.
TEST(FarInputs, DecodedYearWrapsInSixteenBits) {
    EXPECT_EQ(Decode(26369980), (Ymd{1950, 6, 15}));
}

// A stride through all 2^32 day numbers, the ends included. For every day
// number from 0 on the month and day stay a plausible calendar pair.
TEST(FarInputs, DecodeOfEveryThirtyTwoBitInputIsDefined) {
    constexpr std::int64_t kStride = 65521;  // prime: hits every residue class of small periods
    auto check = [&](std::int32_t dayNumber) {
        const Ymd date = Decode(dayNumber);
        if (dayNumber >= 0) {
            EXPECT_TRUE(date.month >= 1 && date.month <= 12) << dayNumber << " -> " << date;
            EXPECT_TRUE(date.day >= 1 && date.day <= 31) << dayNumber << " -> " << date;
        }
    };
    for (std::int64_t n = std::numeric_limits<std::int32_t>::min(); n <= std::numeric_limits<std::int32_t>::max();
         n += kStride) {
        check(static_cast<std::int32_t>(n));
    }
    check(std::numeric_limits<std::int32_t>::max());
    check(-1);
}

// Every 16-bit year with months and days at and beyond their limits.
TEST(FarInputs, EncodeOfEverySixteenBitInputIsDefined) {
    constexpr std::uint16_t kMonths[] = {0, 1, 2, 3, 12, 13, 65535};
    constexpr std::uint16_t kDays[] = {0, 1, 31, 65535};
    std::int64_t valid = 0;
    for (int year = -32768; year <= 32767; ++year) {
        const auto y = static_cast<std::int16_t>(year);
        for (const std::uint16_t month : kMonths) {
            for (const std::uint16_t day : kDays) {
                const DayNumber checkedDay = CheckedDayFromYmd(y, month, day);
                const bool plausible = year >= kFirstValidYear && month >= 1 && month <= 12 && day >= 1 && day <= 31;
                if (!plausible) {
                    EXPECT_EQ(checkedDay, kInvalidDay) << year << '-' << month << '-' << day;
                } else if (checkedDay != kInvalidDay) {
                    EXPECT_EQ(checkedDay, DayFromYmd(y, month, day));
                    ++valid;
                }
                // The unvalidated encode of every input, kept so that no
                // optimisation drops it: the sanitizer build checks that it
                // stays defined.
                volatile DayNumber unvalidated = DayFromYmd(y, month, day);
                static_cast<void>(unvalidated);
            }
        }
    }
    // Of months 1, 2, 3 and 12 with days 1 and 31, all but 31 February exist,
    // in each of the years -4713 to 32767.
    EXPECT_EQ(valid, (32767 - (-4713) + 1) * 7);
}

}  // namespace
}  // namespace ombrel
