// The year at the start of a date-time string, as DTSTo2000 reads it: the
// first four characters, read as the C library's string-to-integer
// conversion reads them (leading white space, one optional sign, decimal
// digits), in the "C" locale whatever the process's locale. "99/12/31" gives
// 99, " 1950" gives 195, "-1950" gives -195; no digits, or only zeros, give 0,
// which is no year. ufhost's scan reads a String value's year with the same
// function, so that it counts exactly the years the module would see.
// No state: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ombrel {

inline constexpr int kLeadingYearCharacters = 4;

namespace leading_year_detail {

constexpr bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace leading_year_detail

// The year of a zero-terminated string. Each loop stops at the terminator,
// which is neither space, sign nor digit, and the next one starts on that
// same character, so nothing after it is read, nor anything after the
// fourth character; the digits are read only while the one before was a
// digit. Four characters give at most 9999: no overflow.
constexpr std::int32_t LeadingYear(const char* text) noexcept {
    using namespace leading_year_detail;
    int at = 0;
    while (at < kLeadingYearCharacters && IsSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < kLeadingYearCharacters && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int32_t value = 0;
    while (at < kLeadingYearCharacters && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return negative ? -value : value;
}

// The same for a string that need not be terminated: it ends at its size or
// at a NUL byte, whichever comes first, as the C string that holds it would.
// Its first four characters are read from a terminated copy.
constexpr std::int32_t LeadingYear(std::string_view text) noexcept {
    char head[kLeadingYearCharacters + 1] = {};
    text.copy(head, kLeadingYearCharacters);
    return LeadingYear(static_cast<const char*>(head));
}

static_assert(LeadingYear("1950/06/15") == 1950 && LeadingYear("99/12/31") == 99 && LeadingYear(" 1950") == 195 &&
              LeadingYear("-1950") == -195 && LeadingYear("+-19") == 0 && LeadingYear("") == 0);

}  // namespace ombrel
