// DTSTo2000(String, Number) -> String: turns the leading "19" of a date-time
// string into "20" when its year is not later than the cutoff year.
#pragma once

#include <cstdint>

#include "records/call_records.h"
#include "records/entry_point.h"

namespace ombrel {

// The year that the first four characters of a date-time string give:
// LeadingYear of functions/rules/leading_year.h, 0 when there are no digits.
// Reads no character after the terminator, nor after the fourth.
std::int32_t ReadLeadingYear(const char* text) noexcept;

// What DTSTo2000 makes of a date-time string.
enum class DateTimeStringMove {
    kNoYear,  // the first four characters give no year: the call fails
    kStays,   // a year that does not move: the string is left as it is
    kMoved,   // its leading "19" is now "20"
};

// DTSTo2000 without the call records: reads the year of a zero-terminated
// string and, when it moves under the cutoff that the Number gives, rewrites
// the century digits in place. Touches nothing else of the string.
DateTimeStringMove MoveDateTimeStringTo2000(char* text, double number) noexcept;

}  // namespace ombrel

// Threads: it reads its call block, rewrites only the host's own string and
// writes its result slot: no state, so calls with call blocks and strings of
// their own may run on several threads at once.
//
// Argument 1 a String, argument 2 a Number. Succeeds with the argument's own
// buffer as the result, rewritten in place when the year moves. Fails, with
// the string untouched, when its first four characters give no year, or when
// the block lacks an argument.
OMBREL_ENTRY(std::int32_t) DTSTo2000(ombrel::CallBlock* block) noexcept;
