#include "tools/ufhost/literals.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd_from_day.h"

namespace ombrel::ufhost {

std::optional<std::int32_t> DateFromParts(long year, long month, long day) {
    if (year == 0 || year < INT16_MIN || year > INT16_MAX || month < 0 || month > 12 || day < 0 || day > 31) {
        return std::nullopt;
    }
    const DayNumber dayNumber = CheckedDayFromYmd(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                                  static_cast<std::uint16_t>(day));
    if (dayNumber == kInvalidDay) return std::nullopt;
    return dayNumber;
}

namespace {

constexpr const char* kMonthNames[] = {"",       "January", "February", "March",     "April",   "May",     "June",
                                       "July",   "August",  "September", "October", "November", "December"};

// Appends n in decimal, at least `width` digits.
char* PutNumber(char* out, unsigned n, int width) {
    // The usual widths at once: every month and day, and the years to 9999.
    if (width == 2 && n < 100) {
        *out++ = static_cast<char>('0' + n / 10);
        *out++ = static_cast<char>('0' + n % 10);
        return out;
    }
    if (width == 4 && n < 10000) {
        *out++ = static_cast<char>('0' + n / 1000);
        *out++ = static_cast<char>('0' + n / 100 % 10);
        *out++ = static_cast<char>('0' + n / 10 % 10);
        *out++ = static_cast<char>('0' + n % 10);
        return out;
    }
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = count; i < width; ++i) *out++ = '0';
    while (count > 0) *out++ = digits[--count];
    return out;
}

}  // namespace

std::optional<std::int32_t> ParseDateText(std::string_view text, const DateFormat& format) {
    const auto parts = format.Split(text);
    if (!parts) return std::nullopt;
    return DateFromParts(parts->year, parts->month, parts->day);
}

std::optional<ParsedDate> ParseDateWithParts(std::string_view text, const DateFormat& format) {
    const auto parts = format.Split(text);
    if (!parts) return std::nullopt;
    const auto dayNumber = DateFromParts(parts->year, parts->month, parts->day);
    if (!dayNumber) return std::nullopt;
    return ParsedDate{*dayNumber, {static_cast<std::int16_t>(parts->year), static_cast<std::uint16_t>(parts->month),
                                   static_cast<std::uint16_t>(parts->day)}};
}

std::string WhyNotADate(long year, long month, long day) {
    if (year == 0 || year < kFirstValidYear || year > INT16_MAX) {
        return "the year is outside -4713..32767, and there is no year 0";
    }
    if (month < 1 || month > 12) return "there is no month " + std::to_string(month);
    // The month's length by the library's own rule: the last day it accepts.
    long length = 31;
    while (length > 28 && DateFromParts(year, month, length) == std::nullopt) --length;
    if (day < 1 || day > length) {
        return std::string(kMonthNames[month]) + " has " + std::to_string(length) + " days in " + std::to_string(year);
    }
    return "the calendar has no such day";
}

std::optional<std::string> WhyNoSuchDate(std::string_view text, const DateFormat& format) {
    const auto parts = format.Split(text);
    if (!parts) return std::nullopt;
    return WhyNotADate(parts->year, parts->month, parts->day);
}

std::size_t FormatYmd(const Ymd& date, char* out) {
    // Years 0 to 9999 with a valid month and day, as nearly every date is:
    // the ten characters at once, two digits at a time.
    if (date.year >= 0 && date.year <= 9999 && date.month <= 12 && date.day <= 31) {
        static constexpr auto kPairs = [] {
            std::array<char, 200> pairs{};
            for (std::size_t i = 0; i < 100; ++i) {
                pairs[2 * i] = static_cast<char>('0' + i / 10);
                pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
            return pairs;
        }();
        const auto pair = [](unsigned n) { return &kPairs[std::size_t{2} * n]; };  // n in [0, 99]
        const auto year = static_cast<unsigned>(date.year);
        std::memcpy(out, pair(year / 100), 2);
        std::memcpy(out + 2, pair(year % 100), 2);
        out[4] = '-';
        std::memcpy(out + 5, pair(date.month), 2);
        out[7] = '-';
        std::memcpy(out + 8, pair(date.day), 2);
        return 10;
    }
    char* const start = out;
    if (date.year < 0) *out++ = '-';
    out = PutNumber(out, static_cast<unsigned>(date.year < 0 ? -date.year : date.year), 4);
    *out++ = '-';
    out = PutNumber(out, date.month, 2);
    *out++ = '-';
    out = PutNumber(out, date.day, 2);
    return static_cast<std::size_t>(out - start);
}

std::string FormatDate(std::int32_t dayNumber, const DateFormat& format) {
    std::string text;
    format.Write(YmdFromDay(dayNumber), text);
    return text;
}

std::optional<double> ParseNumberText(std::string_view text) {
    // Whatever strtod takes, all of it: decimals with or without an
    // exponent, hexadecimal, "inf", "nan".
    const std::string whole(text);
    if (whole.empty() || whole.front() == ' ' || whole.front() == '\t' || whole.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(whole.c_str(), &end);
    if (end != whole.c_str() + whole.size()) return std::nullopt;
    // An infinity or a NaN passes as it came: a hundred times either is itself.
    if (!std::isfinite(value)) return value;
    const std::size_t digitsStart = whole.find_first_not_of("+-");
    const bool hexadecimal = whole.size() > digitsStart + 1 && whole[digitsStart] == '0' &&
                             (whole[digitsStart + 1] == 'x' || whole[digitsStart + 1] == 'X');
    if (hexadecimal) return value * 100.0;
    // A decimal: the value in hundredths, by moving the decimal point two
    // places in the text (through the exponent), so that 0.29 gives exactly
    // 29.0 and 2.9e-1 the same.
    const std::size_t e = whole.find_first_of("eE");
    long exponent = 0;
    if (e != std::string::npos) {
        errno = 0;
        exponent = std::strtol(whole.c_str() + e + 1, nullptr, 10);
        if (errno == ERANGE) return value * 100.0;  // beyond any double either way
    }
    const std::string shifted = whole.substr(0, e) + "e" + std::to_string(exponent + 2);
    return std::strtod(shifted.c_str(), nullptr);
}

}  // namespace ombrel::ufhost
