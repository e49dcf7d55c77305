// Every valid date of the round-trip range, in order, against an independent
// count of days.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/day_number.h"
#include "tests/support/plain_calendar.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

using test_support::Decode;
using test_support::Encode;
using ombrel::Ymd;

using test_support::PlainDaysInMonth;
using test_support::PlainIsDroppedByReform;

// Each date of -4713 to 6699, year 0 and the reform's ten days left out, must
// get the next day number after the date before it, and decode back to itself.
TEST(RoundTrip, EveryDateFromMinus4713To6699) {
    DayNumber expected = kFirstJulianDay;
    std::int64_t checked = 0;
    std::int64_t failures = 0;
    for (int year = kRoundTripFirstYear; year <= kRoundTripLastYear; ++year) {
        if (year == 0) {
            continue;
        }
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= PlainDaysInMonth(year, month); ++day) {
                if (PlainIsDroppedByReform(year, month, day)) {
                    continue;
                }
                const Ymd date{static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(day)};
                const DayNumber encoded = Encode(date);
                const Ymd decoded = Decode(encoded);
                if (encoded != expected || decoded != date) {
                    // Report the first few only: a systematic fault would
                    // otherwise print millions of lines.
                    if (++failures <= 5) {
                        ADD_FAILURE() << date << " encodes to " << encoded << " (expected " << expected
                                      << ") and decodes to " << decoded;
                    }
                }
                ++expected;
                ++checked;
            }
        }
    }
    EXPECT_EQ(failures, 0);
    // 1 January 6700 is 59 days before 1 March 6700 (4168243), and numbering
    // starts at 0: so many dates lie in the range.
    EXPECT_EQ(checked, 4168243 - 59);
}

}  // namespace
}  // namespace ombrel
