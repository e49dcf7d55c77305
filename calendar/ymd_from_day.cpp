#include "calendar/day_number.h"
#include "calendar/month_span.h"
#include "calendar/truncation.h"

namespace ombrel {

namespace {

// The doubles nearest to 1/36524.25, 1/365.25 and 1/30.6001. The decode
// multiplies by these stored values and never divides: the results at the
// truncation boundaries depend on it.
constexpr double kPerGregorianCentury = 2.7379070069885075e-05;
constexpr double kPerJulianYear = 0.0027378507871321013;
constexpr double kPerMonthSpan = 0.03267963176590926;

}  // namespace

void YmdFromDay(DayNumber dayNumber, std::int16_t& year, std::uint16_t& month,
                std::uint16_t& day) noexcept {
    // z and b reach 2^31 + 45,700 in magnitude, past 32 bits at the ends of the
    // range, so they are held in doubles, where integers of that size are
    // exact. Every other intermediate fits 32 bits for every input.
    double z = static_cast<double>(dayNumber) + 1.0;
    if (z >= 2299161.0) {
        // Gregorian days: skip the century leap days dropped so far.
        const std::int32_t alpha = TruncateToInt32((z - 1867216.25) * kPerGregorianCentury);  // [15, 58797]
        const std::int32_t skipped = 1 + alpha - alpha / 4;
        z += skipped;
    }
    const double b = z + (z > 1721423.0 ? 1524.0 : 1158.0);
    const std::int32_t k = TruncateToInt32((b - 122.1) * kPerJulianYear);  // |k| < 5.9e6
    // trunc(k * 365.25) is 365k + k/4 with the division truncating toward
    // zero, for either sign of k; formed in doubles, it is exact.
    const std::int32_t leapDays = k / 4;
    const double d = 365.0 * k + leapDays;
    // What is left of b after k whole years: always within +-490 days.
    const std::int32_t daysIntoYear = TruncateToInt32(b - d);
    const std::int32_t e = TruncateToInt32(daysIntoYear * kPerMonthSpan);  // [-16, 16]

    // e < 13.5 and month > 2.5, compared against integers, are e <= 13 and
    // month >= 3. The month is compared as stored, in 16 bits.
    month = static_cast<std::uint16_t>(e <= 13 ? e - 1 : e - 13);
    year = static_cast<std::int16_t>(month >= 3 ? k - 4716 : k - 4715);
    day = static_cast<std::uint16_t>(daysIntoYear - MonthSpanDays(e));
}

}  // namespace ombrel
