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
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {

struct ValueYear {
    enum class Kind {
        kYear,    // `year` holds it
        kEmpty,   // empty, or blanks only
        kFailed,  // `failure` says why
    };
    // Why a value has no year, as scan groups them.
    enum class Failure {
        kNone,
        kNotInFormat,  // a Date of no format given
        kNoSuchDate,   // of a format's shape, but no day of the calendar (or no such time)
        kNoYear,       // a String whose first four characters give no year
        kNulByte,      // no String or Date holds one
        kNoField,      // a CSV record without the field: an open quote, text after one, too few fields
        kTooLong,      // a line or a CSV record longer than the limit, which no value is
    };
    Kind kind;
    long year;
    Failure failure = Failure::kNone;
    // A Date's month and day, for what lands after a given day; 0 for a
    // String, whose year alone is read.
    int month = 0;
    int day = 0;
};

// A Date value's reading.
inline ValueYear DateValueYear(const DateReading& reading) {
    switch (reading.kind) {
    case DateReading::Kind::kDate: {
        // A valid date's year fits 16 bits, its month and day 4 and 5.
        return {ValueYear::Kind::kYear, WidenedYear(static_cast<std::int32_t>(reading.parts.year)),
                ValueYear::Failure::kNone, static_cast<int>(reading.parts.month), static_cast<int>(reading.parts.day)};
    }
    case DateReading::Kind::kBlank: return {ValueYear::Kind::kEmpty, 0};
    case DateReading::Kind::kNotADate: return {ValueYear::Kind::kFailed, 0, ValueYear::Failure::kNotInFormat};
    case DateReading::Kind::kNoSuchDate: break;
    }
    return {ValueYear::Kind::kFailed, 0, ValueYear::Failure::kNoSuchDate};
}

// A Date value in the first of `formats` that reads it, with what map says
// of such a value: one that holds a NUL byte is that, before it is no date.
inline ValueYear DateValueYear(std::string_view value, const DateFormats& formats) {
    ValueYear year = DateValueYear(ReadDate(value, formats));
    if (year.failure == ValueYear::Failure::kNotInFormat && value.find('\0') != std::string_view::npos) {
        year.failure = ValueYear::Failure::kNulByte;
    }
    return year;
}

// A String value's leading year. `mayHoldNul` false: the caller knows that
// it holds no NUL byte.
ValueYear StringValueYear(std::string_view value, bool mayHoldNul = true);

}  // namespace ombrel::ufhost
