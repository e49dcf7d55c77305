#include "tools/ufhost/literals.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd_from_day.h"

namespace ombrel::ufhost {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned run of at most `most` digits at `at`.
std::optional<long> Digits(std::string_view text, std::size_t& at, std::size_t most) {
    const std::size_t start = at;
    long value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - start < most) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int32_t> DateFromParts(long year, long month, long day) {
    if (year == 0 || year < INT16_MIN || year > INT16_MAX || month < 0 || month > 12 || day < 0 || day > 31) {
        return std::nullopt;
    }
    const DayNumber dayNumber = CheckedDayFromYmd(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                                  static_cast<std::uint16_t>(day));
    if (dayNumber == kInvalidDay) return std::nullopt;
    return dayNumber;
}

std::optional<std::int32_t> ParseDateText(std::string_view text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative ? 1 : 0;
    const auto year = Digits(text, at, 6);
    if (!year || at >= text.size() || text[at++] != '-') return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || at >= text.size() || text[at++] != '-') return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || at != text.size()) return std::nullopt;
    return DateFromParts(negative ? -*year : *year, *month, *day);
}

std::string FormatDate(std::int32_t dayNumber) {
    const Ymd date = YmdFromDay(dayNumber);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%s%04d-%02u-%02u", date.year < 0 ? "-" : "",
                                     std::abs(static_cast<int>(date.year)), static_cast<unsigned>(date.month),
                                     static_cast<unsigned>(date.day));
    // At most 17 characters for any 16-bit year, month and day.
    return length > 0 && static_cast<std::size_t>(length) < sizeof text ? std::string(text, length) : std::string();
}

std::optional<double> ParseNumberText(std::string_view text) {
    std::size_t at = 0;
    std::string shifted;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') shifted += '-';
        ++at;
    }
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) shifted += text[at];
    std::string fraction;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++digits) fraction += text[at];
    }
    if (digits == 0 || at != text.size()) return std::nullopt;
    // Two places of the fraction join the whole part: the value in hundredths.
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    shifted += fraction.substr(0, 2) + "." + fraction.substr(2) + "0";
    double value = 0;
    const char* end = shifted.data() + shifted.size();
    const auto [stop, error] = std::from_chars(shifted.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace ombrel::ufhost
