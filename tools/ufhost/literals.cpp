#include "tools/ufhost/literals.h"

#include <cerrno>
#include <cmath>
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

namespace {

struct DateParts {
    long year;   // cppcheck-suppress unusedStructMember
    long month;  // cppcheck-suppress unusedStructMember
    long day;    // cppcheck-suppress unusedStructMember
};

// The three numbers of "YYYY-MM-DD", or nothing when the text has another shape.
std::optional<DateParts> SplitDateText(std::string_view text) {
    // The usual shape first, ten characters "YYYY-MM-DD", read at once.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        unsigned digits[8];
        bool all = true;
        constexpr int kAt[] = {0, 1, 2, 3, 5, 6, 8, 9};
        for (int i = 0; i < 8; ++i) {
            digits[i] = static_cast<unsigned char>(text[static_cast<std::size_t>(kAt[i])]) - unsigned{'0'};
            all = all && digits[i] <= 9;
        }
        if (all) {
            return DateParts{static_cast<long>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]),
                             static_cast<long>(digits[4] * 10 + digits[5]), static_cast<long>(digits[6] * 10 + digits[7])};
        }
    }
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative ? 1 : 0;
    const auto year = Digits(text, at, 6);
    if (!year || at >= text.size() || text[at++] != '-') return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || at >= text.size() || text[at++] != '-') return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || at != text.size()) return std::nullopt;
    return DateParts{negative ? -*year : *year, *month, *day};
}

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

std::optional<std::int32_t> ParseDateText(std::string_view text) {
    const auto parts = SplitDateText(text);
    if (!parts) return std::nullopt;
    return DateFromParts(parts->year, parts->month, parts->day);
}

std::optional<ParsedDate> ParseDateWithParts(std::string_view text) {
    const auto parts = SplitDateText(text);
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

std::optional<std::string> WhyNoSuchDate(std::string_view text) {
    const auto parts = SplitDateText(text);
    if (!parts) return std::nullopt;
    return WhyNotADate(parts->year, parts->month, parts->day);
}

std::size_t FormatYmd(const Ymd& date, char* out) {
    char* const start = out;
    if (date.year < 0) *out++ = '-';
    out = PutNumber(out, static_cast<unsigned>(date.year < 0 ? -date.year : date.year), 4);
    *out++ = '-';
    out = PutNumber(out, date.month, 2);
    *out++ = '-';
    out = PutNumber(out, date.day, 2);
    return static_cast<std::size_t>(out - start);
}

std::string FormatDate(std::int32_t dayNumber) {
    char text[kFormattedDateSize];
    return std::string(text, FormatYmd(YmdFromDay(dayNumber), text));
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
