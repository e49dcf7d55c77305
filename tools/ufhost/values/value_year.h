// The year of a value as the formula functions see it, for scan, which
// counts years without calling the functions: a Date's year with the years
// 1 to 99 taken as 1901 to 1999, as DateTo2000 takes them; a String's
// leading year as DTSTo2000 reads it from the first four characters, where
// "99/12/31" is the year 99 and no year of the 1900s. A value reads as
// empty, as a year, or not at all exactly where map finds it empty, passes
// it to the function, or fails it.
#pragma once

#include <cstdint>
#include <string_view>

#include "functions/rules/widened_year.h"
#include "tools/ufhost/values/date_text.h"

namespace ombrel::ufhost {

struct ValueYear {
    enum class Kind {
        kYear,    // `year` holds it
        kEmpty,   // empty, or blanks only
        kFailed,  // not a date in the format, no such date, no leading year, a NUL byte
    };
    Kind kind;
    long year;
};

// A Date value's reading.
inline ValueYear DateValueYear(const DateReading& reading) {
    switch (reading.kind) {
    case DateReading::Kind::kDate: {
        // A valid date's year fits 16 bits.
        return {ValueYear::Kind::kYear, WidenedYear(static_cast<std::int32_t>(reading.parts.year))};
    }
    case DateReading::Kind::kBlank: return {ValueYear::Kind::kEmpty, 0};
    case DateReading::Kind::kNotADate:
    case DateReading::Kind::kNoSuchDate: break;
    }
    return {ValueYear::Kind::kFailed, 0};
}

// A Date value in `format`, or in the first of `formats` that reads it.
inline ValueYear DateValueYear(std::string_view value, const DateFormat& format) {
    return DateValueYear(ReadDate(value, format));
}
inline ValueYear DateValueYear(std::string_view value, const DateFormats& formats) {
    return DateValueYear(ReadDate(value, formats));
}

// A String value's leading year. `mayHoldNul` false: the caller knows that
// it holds no NUL byte.
ValueYear StringValueYear(std::string_view value, bool mayHoldNul = true);

}  // namespace ombrel::ufhost
