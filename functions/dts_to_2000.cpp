#include "functions/dts_to_2000.h"

#include "functions/cutoff_year.h"
#include "functions/error_index.h"

namespace ombrel {

namespace {

constexpr int kYearCharacters = 4;

constexpr bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t ReadLeadingYear(const char* text) noexcept {
    // Each loop stops at the terminator, which is neither space, sign nor
    // digit, and the next one starts on that same character, so nothing past
    // it is read. Four characters give at most 9999: no overflow.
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

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) DTSTo2000(ombrel::CallBlock* block) noexcept {
    using namespace ombrel;
    if (block == nullptr) {
        return kCallFailed;
    }
    const ArgRecord* text = GetArgument(block, 1);
    const ArgRecord* number = GetArgument(block, 2);
    char* string = text == nullptr ? nullptr : StringValue(text);
    if (string == nullptr || number == nullptr) {
        SetErrorResult(block, kMissingArgument);
        return kCallFailed;
    }
    const std::int32_t year = ReadLeadingYear(string);
    if (year == 0) {
        SetErrorResult(block, kYearMustAppearFirst);
        return kCallFailed;
    }
    // A year in 1900-1999 can only come from four digits, so the first two
    // characters are "19".
    if (YearMovesFor(year, NumberValue(number))) {
        string[0] = '2';
        string[1] = '0';
    }
    SetStringResult(block, string);
    return kCallSucceeded;
}
