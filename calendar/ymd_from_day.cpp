#include "calendar/ymd_from_day.h"

#include "calendar/decode_steps.h"
#include "calendar/month_span.h"

namespace ombrel {

Ymd YmdFromDay(DayNumber dayNumber) noexcept {
    const DecodeSteps steps = DecodeStepsOf(dayNumber);
    const std::int32_t e = steps.monthCount;
    // e < 13.5 and month > 2.5, compared against integers, are e <= 13 and
    // month >= 3. The month is compared as stored, in 16 bits.
    const auto month = static_cast<std::uint16_t>(e <= 13 ? e - 1 : e - 13);
    const auto year = static_cast<std::int16_t>(month >= 3 ? steps.julianYears - 4716 : steps.julianYears - 4715);
    const auto day = static_cast<std::uint16_t>(steps.daysIntoYear - MonthSpanDays(e));
    return {year, month, day};
}

}  // namespace ombrel
