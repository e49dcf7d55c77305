// DateTo2000 on any day number and any double, NaN and infinities included,
// against the rule worked out with the plain calendar and the plain cutoff:
// none of the library's own arithmetic checks it.
#include <cstdint>
#include <cstring>

#include "calendar/day_number.h"
#include "functions/date_to_2000.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/patterned_call.h"
#include "tests/support/plain_calendar.h"
#include "tests/support/plain_cutoff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombrel::test_support;
    std::int32_t date = 0;
    double number = 0;
    std::uint8_t bytes[12] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    std::memcpy(&date, bytes, sizeof date);
    std::memcpy(&number, bytes + 4, sizeof number);

    PatternedCall call(2);
    call.SetDate(1, date);
    call.SetNumber(2, number);
    call.Seal();
    FUZZ_CHECK(DateTo2000(static_cast<ombrel::CallBlock*>(call.Block())) == 0);
    FUZZ_CHECK(call.FirstChangedHostByte() == -1);
    const std::int32_t result = call.ResultDate();

    // Only dates of the years 1 to 1999 can move.
    if (date < ombrel::kFirstDayOfYear1 || date > ombrel::kLastDayOf1999) {
        FUZZ_CHECK(result == date);
        return 0;
    }
    const ombrel::Ymd before = PlainDate(date);
    const int year = before.year < 100 ? before.year + 1900 : before.year;
    const std::int32_t expected =
        PlainYearMoves(year, number) ? PlainDayNumber(year + 100, before.month, before.day) : date;
    FUZZ_CHECK(result == expected);
    return 0;
}
