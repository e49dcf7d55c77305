// YmdFromDay keeps some intermediates in exact integer forms. This compares
// it with the host's decode written out step for step in doubles, as its
// rule reads (the 16-bit month compared with 2.5 as stored), over a stride
// through all 2^32 day numbers and at far inputs where the 16-bit fields
// wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "calendar/ymd_from_day.h"
#include "tests/support/ymd.h"

namespace ombrel {
namespace {

// Every step in doubles (integers of these sizes are exact there), each
// truncation with std::trunc; the results kept in 16 bits as the host keeps
// them.
Ymd HostDecodeFormula(std::int32_t n) {
    double z = static_cast<double>(n) + 1.0;
    if (z >= 2299161.0) {
        const double alpha = std::trunc((z - 1867216.25) * 2.7379070069885075e-05);
        z = z + 1.0 + alpha - std::trunc(alpha / 4.0);
    }
    const double b = z > 1721423.0 ? z + 1524.0 : z + 1158.0;
    const double k = std::trunc((b - 122.1) * 0.0027378507871321013);
    const double d = std::trunc(k * 365.25);
    const double e = std::trunc((b - d) * 0.03267963176590926);
    const double day = b - d - std::trunc(e * 30.6001);
    const double month = e < 13.5 ? e - 1.0 : e - 13.0;
    // The month as stored, in 16 bits, is what is compared with 2.5.
    const auto storedMonth = static_cast<std::uint16_t>(static_cast<std::int32_t>(month));
    const double year = storedMonth > 2.5 ? k - 4716.0 : k - 4715.0;
    return {static_cast<std::int16_t>(static_cast<std::int32_t>(year)), storedMonth,
            static_cast<std::uint16_t>(static_cast<std::int32_t>(day))};
}

TEST(YmdFromDayFormula, AgreesOverAStrideOfAllDayNumbers) {
    constexpr std::int64_t kStride = 4099;  // prime
    std::int64_t failures = 0;
    for (std::int64_t n = std::numeric_limits<std::int32_t>::min(); n <= std::numeric_limits<std::int32_t>::max();
         n += kStride) {
        const auto day = static_cast<std::int32_t>(n);
        if (YmdFromDay(day) != HostDecodeFormula(day) && ++failures <= 5) {
            ADD_FAILURE() << day << " decodes as " << YmdFromDay(day) << ", by the formula " << HostDecodeFormula(day);
        }
    }
    EXPECT_EQ(failures, 0);
}

// Where the 16-bit month and year wrap, and the ends of the range: negative
// day numbers whose month is stored as 65535 or 65528, whose year depends on
// comparing that stored month with 2.5.
TEST(YmdFromDayFormula, AgreesWhereTheSixteenBitFieldsWrap) {
    constexpr std::int32_t kFar[] = {
        -1129, -1128, -1, 0, -2127980104, -2128674110, -1000000000, 146905012, 26369980,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1,
        std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1,
    };
    for (const std::int32_t day : kFar) {
        EXPECT_EQ(YmdFromDay(day), HostDecodeFormula(day)) << day;
    }
    // Two of them in full: the 16-bit month is 65535 and 65528.
    EXPECT_EQ(HostDecodeFormula(-1129), (Ymd{-4716, 65535, 30}));
    EXPECT_EQ(HostDecodeFormula(std::numeric_limits<std::int32_t>::min()), (Ymd{14038, 65528, 65522}));
}

}  // namespace
}  // namespace ombrel
