#include "calendar/day_number.h"
#include "calendar/truncation.h"

namespace ombrel {

DayNumber DayFromYmd(std::int16_t year, std::uint16_t month, std::uint16_t day) noexcept {
    // There is no year 0 in the count: year -1 becomes 0, and 0 stays 0.
    std::int32_t y = year < 0 ? year + 1 : year;  // [-32767, 32767]
    std::int32_t m = month;                       // [0, 65535]
    // January and February count as months 13 and 14 of the year before, so
    // that the leap day falls at the end of the counted year.
    const bool early = m <= 2;
    y = early ? y - 1 : y;   // [-32768, 32767]
    m = early ? m + 12 : m;  // [3, 65535]

    // From 15 October 1582 on the Gregorian rule drops three leap days every
    // four centuries. a is within +-328 and g within +-248: 16 bits hold both.
    std::int16_t g = 0;
    if ((y * 100.0 + m) * 100.0 + day >= 15821015.0) {
        const auto a = static_cast<std::int16_t>(TruncateToInt32(y * 0.01));
        g = static_cast<std::int16_t>(a / 4 - a + 2);
    }
    // Month term below 2.01e6, year term within +-1.2e7: the sum fits 32 bits.
    return TruncateToInt32((m + 1) * 30.6001) + TruncateToInt32(y * 365.25) + g + day + 1720994;
}

}  // namespace ombrel
