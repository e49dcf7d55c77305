#include "tools/ufhost/parsing/number_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/ufhost/parsing/text_characters.h"

namespace ombrel::ufhost {

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) return false;
    }
    return true;
}

// Digits (of the given kind) with at most one point among them; at least one digit.
bool Mantissa(std::string_view text, std::size_t& at, bool hexadecimal) {
    std::size_t digits = 0;
    bool point = false;
    while (at < text.size()) {
        const char c = text[at];
        if (hexadecimal ? IsHexDigit(c) : IsDigit(c)) {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++at;
    }
    return digits > 0;
}

// An exponent's signed digits, its value held within +-limit: beyond that,
// every mantissa that the text can hold gives an infinity or a zero anyway.
bool Exponent(std::string_view text, std::size_t& at, long limit, long& exponent) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t start = at;
    long value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (value <= limit) value = value * 10 + (text[at] - '0');  // at most 10 * limit + 9
        ++at;
    }
    if (at == start) return false;
    exponent = negative ? -value : value;
    return true;
}

// A decimal mantissa times ten to `power`, as strtod reads it once written
// as 0.DDDe(P): its significant digits only, and P the place of the point
// with `power` added. So strtod never sees a long exponent, which digits
// by the thousand could call for: some C runtimes cap the exponent they
// read (at 19999) and would read another number. Past 800 digits, the rest
// stands as one digit 1, which rounds as they do: no halfway point between
// two doubles has that many significant digits.
double DecimalHundredths(std::string_view mantissa, bool negative, long power) {
    constexpr std::size_t kMostDigits = 800;
    std::string number = negative ? "-0." : "0.";
    const std::size_t first = number.size();
    long point = 0;  // where the point stands among the significant digits
    bool beforePoint = true;
    for (const char c : mantissa) {
        if (c == '.') {
            beforePoint = false;
        } else if (number.size() == first && c == '0') {
            point -= beforePoint ? 0 : 1;  // a leading zero
        } else {
            point += beforePoint ? 1 : 0;
            number += c;
        }
    }
    while (number.size() > first && number.back() == '0') number.pop_back();
    if (number.size() == first) return negative ? -0.0 : 0.0;
    if (number.size() > first + kMostDigits) {
        number.resize(first + kMostDigits);
        number += '1';
    }
    // 0.1e401 is beyond a double's range, 0.99...e-400 below its least.
    const long place = point + power;
    if (place > 400) return negative ? -HUGE_VAL : HUGE_VAL;
    if (place < -400) return negative ? -0.0 : 0.0;
    number += 'e';
    number += std::to_string(place);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

std::optional<double> ParseNumberText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
    const std::string_view unsigned_ = text.substr(at);
    if (EqualsIgnoringCase(unsigned_, "inf") || EqualsIgnoringCase(unsigned_, "infinity")) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (EqualsIgnoringCase(unsigned_, "nan")) return negative ? -std::nan("") : std::nan("");
    // The text is checked here, character by character, before strtod sees
    // it: strtod would skip other white space, and take forms of its own.
    const bool hexadecimal = unsigned_.size() > 1 && unsigned_[0] == '0' && (unsigned_[1] == 'x' || unsigned_[1] == 'X');
    if (hexadecimal) at += 2;
    const std::size_t mantissaStart = at;
    if (!Mantissa(text, at, hexadecimal)) return std::nullopt;
    const std::size_t mantissaEnd = at;
    long exponent = 0;
    // Beyond this, a mantissa of the text's length is out of a double's range.
    const long limit = 100000 + static_cast<long>(text.size());
    if (at < text.size()) {
        const char e = text[at];
        if (hexadecimal ? (e != 'p' && e != 'P') : (e != 'e' && e != 'E')) return std::nullopt;
        ++at;
        if (!Exponent(text, at, limit, exponent)) return std::nullopt;
        if (at != text.size()) return std::nullopt;
    } else if (hexadecimal) {
        exponent = 0;
    }
    std::string number(text.substr(0, mantissaStart));
    number.append(text.substr(mantissaStart, mantissaEnd - mantissaStart));
    if (hexadecimal) {
        // Appended piece by piece: a string built of a literal and a
        // temporary draws a false overlap warning from some GCC versions.
        number += 'p';
        number += std::to_string(exponent);
        return std::strtod(number.c_str(), nullptr) * 100.0;
    }
    // A decimal: the value in hundredths, by moving the decimal point two
    // places in the text.
    const long shifted = exponent > limit ? limit : exponent < -limit ? -limit : exponent;
    return DecimalHundredths(text.substr(mantissaStart, mantissaEnd - mantissaStart), negative, shifted + 2);
}

}  // namespace ombrel::ufhost
