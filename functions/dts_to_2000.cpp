#include "functions/dts_to_2000.h"

#include <bit>
#include <cstring>

#include "functions/cutoff_thresholds.h"
#include "records/formula_arguments.h"

namespace ombrel {

namespace {

constexpr int kYearCharacters = 4;

constexpr bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

// Out of line: MoveDateTimeStringTo2000 reads the usual start itself, and
// this fuller reading would crowd its registers.
[[gnu::noinline]] std::int32_t ReadLeadingYear(const char* text) noexcept {
    // Each loop stops at the terminator, which is neither space, sign nor
    // digit, and the next one starts on that same character; the digits
    // are read only while the one before was a digit. Four characters give
    // at most 9999: no overflow.
    int at = 0;
    while (at < kYearCharacters && IsSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < kYearCharacters && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int32_t value = 0;
    while (at < kYearCharacters && IsDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return negative ? -value : value;
}

DateTimeStringMove MoveDateTimeStringTo2000(char* text, double number) noexcept {
    // Nearly every date-time string starts with a digit other than 0: its
    // year is not 0, and it lies in 1900-1999 only as "19" and two more
    // digits. Those are the only characters read, each after the one before
    // it, so nothing past the terminator is. Any other start, a 0, white
    // space or a sign, takes the general reading, which can give no year in
    // 1900-1999 (the first of the four characters is not a digit from 1 on)
    // but may give none at all.
    std::int32_t year = 0;
    if (text[0] >= '1' && text[0] <= '9') {
        if (text[0] != '1' || text[1] != '9' || !IsDigit(text[2]) || !IsDigit(text[3])) {
            return DateTimeStringMove::kStays;
        }
        year = 1900 + (text[2] - '0') * 10 + (text[3] - '0');
    } else {
        year = ReadLeadingYear(text);
        if (year == 0) {
            return DateTimeStringMove::kNoYear;
        }
    }
    if (!YearMovesFor(year, number)) {
        return DateTimeStringMove::kStays;
    }
    // A year in 1900-1999 can only come from four digits, so the first two
    // characters are "19". Both are written at once, from an immediate: a
    // constant from memory would cost the 32-bit build a position-
    // independent address on the quick path.
    constexpr auto kCenturyDigits = static_cast<std::uint16_t>('2' | ('0' << 8));
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(text, &kCenturyDigits, sizeof kCenturyDigits);
    return DateTimeStringMove::kMoved;
}

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) DTSTo2000(ombrel::CallBlock* block) noexcept {
    using namespace ombrel;
    FormulaArguments arguments{};
    if (!FetchFormulaArguments(block, arguments)) {
        return kCallFailed;
    }
    char* string = StringValue(arguments.first);
    if (string == nullptr) {
        return FailCall(block, kMissingArgument);
    }
    if (MoveDateTimeStringTo2000(string, NumberValue(arguments.second)) == DateTimeStringMove::kNoYear) {
        return FailCall(block, kYearMustAppearFirst);
    }
    SetStringResult(block, string);
    return kCallSucceeded;
}
