// The literals a user writes for formula values, and how results print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/day_from_ymd.h"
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

// The same for "YYYY-MM-DD" exactly, of years 1 to 9999, read at once:
// nearly every line of a large file of dates is one. Only a month's length
// is checked, which does not depend on the year outside February, so 29
// February goes the long way. False for any text that this does not read,
// which ParseDateWithParts then does.
inline bool ReadQuickIsoDate(std::string_view text, ParsedDate& out) {
    const auto parts = DateFormat::SplitIsoAtOnce(text);
    if (!parts) return false;
    const auto year = static_cast<unsigned>(parts->year);    // [0, 9999]
    const auto month = static_cast<unsigned>(parts->month);  // [0, 99]
    const auto day = static_cast<unsigned>(parts->day);      // [0, 99]
    // Days 29 and 30 are in every month but February, 31 in seven months
    // (a bit for each); February's 29th depends on the year.
    constexpr unsigned kLongMonths =
        (1U << 1) | (1U << 3) | (1U << 5) | (1U << 7) | (1U << 8) | (1U << 10) | (1U << 12);
    if (year == 0 || month - 1 > 11 || day - 1 > 30) return false;
    if (day > 28 && (month == 2 || (day == 31 && ((kLongMonths >> month) & 1) == 0))) return false;
    out.parts = {static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month), static_cast<std::uint16_t>(day)};
    out.dayNumber = DayFromYmd(out.parts.year, out.parts.month, out.parts.day);
    return true;
}

// A day number in the format ("-0050-06-15" before year 1 by default).
std::string FormatDate(std::int32_t dayNumber, const DateFormat& format = DateFormat::Iso());

// A date as "YYYY-MM-DD", quickly, into `out`, which holds at least
// kFormattedDateSize bytes; returns the length.
inline constexpr std::size_t kFormattedDateSize = 24;  // 18 at most for any 16-bit year, month and day
std::size_t FormatYmd(const Ymd& date, char* out);

// A formula value in any form that strtod reads ("50", "49.99", "-1", "+.5",
// "1e10", "inf", "nan") as the host passes a Number: the value times 100 in
// a double. For a decimal the point is moved in the text first (through the
// exponent), so that 0.29 and 2.9e-1 give exactly 29.0.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace ombrel::ufhost
