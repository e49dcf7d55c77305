// The steps of the decode, with their intermediates, and the range of each
// over every 32-bit day number.
//
// The ranges are those that tests/calendar/decode_ranges.cpp finds by running
// every 32-bit day number through these steps; it fails when one changes.
// They show why each intermediate is safe where it is held: z and b need a
// double (they pass 2^31 at the ends of the range), everything else fits 32
// bits, and e stays within the month-span table.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"
#include "calendar/month_span.h"
#include "calendar/truncation.h"

namespace ombrel {

namespace decode_detail {

// The doubles nearest to 1/36524.25, 1/365.25 and 1/30.6001. The decode
// multiplies by these stored values and never divides: the results at the
// truncation boundaries depend on it.
inline constexpr double kPerGregorianCentury = 2.7379070069885075e-05;
inline constexpr double kPerJulianYear = 0.0027378507871321013;
inline constexpr double kPerMonthSpan = 0.03267963176590926;

}  // namespace decode_detail

struct DecodeRange {
    std::int32_t low;
    std::int32_t high;
};

inline constexpr DecodeRange kGregorianCenturiesRange = {11, 58744};  // alpha, on Gregorian days only
inline constexpr DecodeRange kJulianYearsRange = {-5879486, 5879614};  // k
inline constexpr DecodeRange kDaysIntoYearRange = {-243, 488};         // b - trunc(k * 365.25)
inline constexpr DecodeRange kMonthCountRange = {-7, 15};              // e

struct DecodeSteps {
    std::int32_t gregorianCenturies;  // alpha; 0 before the reform
    std::int32_t julianYears;         // k
    std::int32_t daysIntoYear;
    std::int32_t monthCount;  // e: March is 4, the next February 15
};

inline DecodeSteps DecodeStepsOf(DayNumber dayNumber) noexcept {
    using namespace decode_detail;
    // z and b pass 2^31 at the ends of the range (b reaches 2^31 + 45583), so
    // they are held in doubles, where integers of that size are exact.
    double z = static_cast<double>(dayNumber) + 1.0;
    std::int32_t alpha = 0;
    if (dayNumber >= kFirstGregorianDay) {  // z >= 2299161
        // Gregorian days: skip the century leap days dropped so far.
        alpha = TruncateToInt32((z - 1867216.25) * kPerGregorianCentury);
        const std::int32_t skipped = 1 + alpha - alpha / 4;
        z += skipped;
    }
    const double b = z + (z > static_cast<double>(kFirstDayOfYear1) ? 1524.0 : 1158.0);
    const std::int32_t k = TruncateToInt32((b - 122.1) * kPerJulianYear);
    // trunc(k * 365.25) is 365k + k/4 with the division truncating toward
    // zero, for either sign of k; formed in doubles, it is exact.
    const std::int32_t leapDays = k / 4;
    const double d = 365.0 * k + leapDays;
    const std::int32_t daysIntoYear = TruncateToInt32(b - d);
    const std::int32_t e = TruncateToInt32(daysIntoYear * kPerMonthSpan);
    return {alpha, k, daysIntoYear, e};
}

}  // namespace ombrel
