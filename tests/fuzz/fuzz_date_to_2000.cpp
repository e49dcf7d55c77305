// DateTo2000 on any day number and any double, NaN and infinities included.
#include <cstdint>
#include <cstring>

#include "calendar/day_number.h"
#include "functions/cutoff_year.h"
#include "functions/date_to_2000.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/patterned_call.h"
#include "tests/support/ymd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t date = 0;
    double number = 0;
    std::uint8_t bytes[12] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    std::memcpy(&date, bytes, sizeof date);
    std::memcpy(&number, bytes + 4, sizeof number);

    ombrel::test_support::PatternedCall call(2);
    call.SetDate(1, date);
    call.SetNumber(2, number);
    call.Seal();
    FUZZ_CHECK(DateTo2000(static_cast<ombrel::CallBlock*>(call.Block())) == 0);
    FUZZ_CHECK(call.FirstChangedHostByte() == -1);
    const std::int32_t result = call.ResultDate();

    if (date < ombrel::kFirstDayOfYear1 || date > ombrel::kLastDayOf1999) {
        FUZZ_CHECK(result == date);
        return 0;
    }
    const ombrel::Ymd before = ombrel::test_support::Decode(date);
    const int year = before.year < 100 ? before.year + 1900 : before.year;
    if (!ombrel::YearMoves(year, ombrel::CutoffYear(number))) {
        FUZZ_CHECK(result == date);
        return 0;
    }
    // Moved: the same month and day, one hundred years on.
    const ombrel::Ymd after = ombrel::test_support::Decode(result);
    FUZZ_CHECK(after.year == year + 100 && after.month == before.month && after.day == before.day);
    return 0;
}
