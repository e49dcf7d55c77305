// The literals a user writes for formula values, and how results print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/ymd.h"
#include "tools/ufhost/date_format.h"

namespace ombrel::ufhost {

// A date written in the format ("YYYY-MM-DD" by default, the year with a
// minus sign before year 1; there is no year 0), as the host's day number;
// nothing for a text that is no valid date.
std::optional<std::int32_t> ParseDateText(std::string_view text, const DateFormat& format = DateFormat::Iso());

// A validated year, month and day as a day number.
std::optional<std::int32_t> DateFromParts(long year, long month, long day);

// Why a year, month and day are no date: "February has 28 days in 1950",
// "the year is outside -4713..32767, and there is no year 0".
std::string WhyNotADate(long year, long month, long day);

// For a text of the format's shape that is no date, why not; nothing for a
// text of another shape.
std::optional<std::string> WhyNoSuchDate(std::string_view text, const DateFormat& format = DateFormat::Iso());

// The same, with the year, month and day as they were written.
struct ParsedDate {
    std::int32_t dayNumber;
    Ymd parts;
};
std::optional<ParsedDate> ParseDateWithParts(std::string_view text, const DateFormat& format);

// A day number in the format ("-0050-06-15" before year 1 by default).
std::string FormatDate(std::int32_t dayNumber, const DateFormat& format = DateFormat::Iso());

// A date as "YYYY-MM-DD", quickly, into `out`, which holds at least
// kFormattedDateSize bytes; returns the length.
inline constexpr std::size_t kFormattedDateSize = 24;  // 17 at most for any 16-bit year, month and day
std::size_t FormatYmd(const Ymd& date, char* out);

// A formula value in any form that strtod reads ("50", "49.99", "-1", "+.5",
// "1e10", "inf", "nan") as the host passes a Number: the value times 100 in
// a double. For a decimal the point is moved in the text first (through the
// exponent), so that 0.29 and 2.9e-1 give exactly 29.0.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace ombrel::ufhost
