// The fastest known integer calendar algorithms, written from their published
// descriptions, as yardsticks for the library's prescribed floating-point
// arithmetic. Proleptic Gregorian; days counted from 1 January 1970.
//
// - Neri and Schneider, "Euclidean affine functions and their application to
//   calendar algorithms" (2022), the 32-bit forms with the shift s = 82.
// - Hinnant, "chrono-compatible low-level date algorithms":
//   days_from_civil and civil_from_days.
#pragma once

#include <cstdint>

namespace ombrel::bench {

struct CivilDate {
    std::int32_t year;
    std::uint32_t month;
    std::uint32_t day;
};

namespace neri_schneider {

constexpr std::uint32_t kShift = 82;  // 400-year cycles moved forward: valid from year -32800 or so
constexpr std::uint32_t kDayOffset = 719468 + 146097 * kShift;
constexpr std::uint32_t kYearOffset = 400 * kShift;

inline CivilDate ToDate(std::int32_t days) {
    const std::uint32_t n = static_cast<std::uint32_t>(days) + kDayOffset;
    // Century and day of the century.
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t dayOfCentury = n1 % 146097 / 4;
    // Year of the century and day of the year, by one 64-bit product.
    const std::uint32_t n2 = 4 * dayOfCentury + 3;
    const std::uint64_t p2 = std::uint64_t{2939745} * n2;
    const auto yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
    const std::uint32_t year = 100 * century + yearOfCentury;
    // Month and day, counted from March.
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t month = n3 / 65536;
    const std::uint32_t day = n3 % 65536 / 2141;
    const std::uint32_t january = dayOfYear >= 306 ? 1 : 0;
    return {static_cast<std::int32_t>(year - kYearOffset + january), january != 0 ? month - 12 : month, day + 1};
}

inline std::int32_t ToDays(std::int32_t yearIn, std::uint32_t monthIn, std::uint32_t dayIn) {
    const std::uint32_t early = monthIn <= 2 ? 1 : 0;
    const std::uint32_t year = static_cast<std::uint32_t>(yearIn) + kYearOffset - early;
    const std::uint32_t month = early != 0 ? monthIn + 12 : monthIn;
    const std::uint32_t day = dayIn - 1;
    const std::uint32_t century = year / 100;
    const std::uint32_t yearDays = 1461 * year / 4 - century + century / 4;
    const std::uint32_t monthDays = (979 * month - 2919) / 32;
    return static_cast<std::int32_t>(yearDays + monthDays + day - kDayOffset);
}

}  // namespace neri_schneider

namespace hinnant {

inline std::int32_t DaysFromCivil(std::int32_t y, std::uint32_t m, std::uint32_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int32_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<std::uint32_t>(y - era * 400);            // [0, 399]
    const std::uint32_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const std::uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;       // [0, 146096]
    return era * 146097 + static_cast<std::int32_t>(doe) - 719468;
}

inline CivilDate CivilFromDays(std::int32_t z) {
    z += 719468;
    const std::int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<std::uint32_t>(z - era * 146097);                 // [0, 146096]
    const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int32_t y = static_cast<std::int32_t>(yoe) + era * 400;
    const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);             // [0, 365]
    const std::uint32_t mp = (5 * doy + 2) / 153;                                  // [0, 11]
    const std::uint32_t d = doy - (153 * mp + 2) / 5 + 1;                          // [1, 31]
    const std::uint32_t m = mp < 10 ? mp + 3 : mp - 9;                             // [1, 12]
    return {y + (m <= 2 ? 1 : 0), m, d};
}

}  // namespace hinnant

// The host's day number of 1 January 1970.
inline constexpr std::int32_t kUnixEpochDay = 2440587;

}  // namespace ombrel::bench
