// DayFromYmd computes parts of the host's double formula in exact integer
// forms. This compares it with the formula written out in doubles, step for
// step, over every 16-bit year and months and days in and beyond range.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/day_from_ymd.h"
#include "calendar/day_number.h"

namespace ombrel {
namespace {

// The host's formula as it stands, all in doubles. Operands here are 16-bit,
// so every truncated value fits 32 bits.
DayNumber HostFormula(std::int16_t year, std::uint16_t month, std::uint16_t day) {
    std::int32_t y = year < 0 ? year + 1 : year;
    std::int32_t m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    std::int16_t g = 0;
    if ((y * 100.0 + m) * 100.0 + day >= 15821015.0) {
        const auto a = static_cast<std::int16_t>(static_cast<std::int32_t>(y * 0.01));
        g = static_cast<std::int16_t>(a / 4 - a + 2);
    }
    return static_cast<std::int32_t>((m + 1) * 30.6001) + static_cast<std::int32_t>(y * 365.25) + g + day + 1720994;
}

TEST(DayFromYmdFormula, AgreesWithTheDoubleFormulaForEverySixteenBitYear) {
    constexpr std::uint16_t kDays[] = {0, 1, 14, 15, 16, 28, 29, 30, 31, 32, 65535};
    std::int64_t failures = 0;
    for (int year = -32768; year <= 32767; ++year) {
        for (int month = 0; month <= 20; ++month) {
            for (const std::uint16_t day : kDays) {
                const auto y = static_cast<std::int16_t>(year);
                const auto m = static_cast<std::uint16_t>(month == 20 ? 65535 : month);
                if (DayFromYmd(y, m, day) != HostFormula(y, m, day) && ++failures <= 5) {
                    ADD_FAILURE() << year << '-' << m << '-' << day << ": " << DayFromYmd(y, m, day)
                                  << " against " << HostFormula(y, m, day);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace ombrel
