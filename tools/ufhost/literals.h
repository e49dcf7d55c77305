// The literals a user writes for formula values, and how results print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

// "YYYY-MM-DD", the year with a minus sign before year 1 (there is no year
// 0), as the host's day number; nothing for a text that is no valid date.
std::optional<std::int32_t> ParseDateText(std::string_view text);

// A validated year, month and day as a day number.
std::optional<std::int32_t> DateFromParts(long year, long month, long day);

// A day number as "YYYY-MM-DD" ("-0050-06-15" before year 1).
std::string FormatDate(std::int32_t dayNumber);

// A decimal formula value ("50", "49.99", "-1", "+.5") as the host passes a
// Number: the value times 100 in a double, the decimal point moved in the
// text first so that 0.29 gives exactly 29.0.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace ombrel::ufhost
