#include "functions/date_to_2000.h"

#include "functions/cutoff_year.h"
#include "functions/error_index.h"

namespace ombrel {

DayNumber MoveDateTo2000(DayNumber date, double number) noexcept {
    // Only dates in the years 1 to 1999 can move. Testing the day number first
    // also keeps a far date, whose 16-bit year wraps into 1900-1999 (15 June
    // 67486 decodes as 1950), from passing for a twentieth-century one.
    if (date < kFirstDayOfYear1 || date > kLastDayOf1999) {
        return date;
    }
    std::int16_t decodedYear = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    YmdFromDay(date, decodedYear, month, day);
    const std::int32_t year = decodedYear < 100 ? decodedYear + 1900 : decodedYear;  // [1900, 1999]
    if (!YearMovesFor(year, number)) {
        return date;
    }
    // 29 February only occurs in leap years 1904 to 1996 here, and 100 years
    // later is leap again, so this conversion never fails.
    return CheckedDayFromYmd(static_cast<std::int16_t>(year + 100), month, day);
}

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) DateTo2000(ombrel::CallBlock* block) noexcept {
    using namespace ombrel;
    if (block == nullptr) {
        return kCallFailed;
    }
    const ArgRecord* date = GetArgument(block, 1);
    const ArgRecord* number = GetArgument(block, 2);
    if (date == nullptr || number == nullptr) {
        SetErrorResult(block, kMissingArgument);
        return kCallFailed;
    }
    SetDateResult(block, MoveDateTo2000(DateValue(date), NumberValue(number)));
    return kCallSucceeded;
}
