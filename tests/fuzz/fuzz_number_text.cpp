// The Number text over any bytes: no undefined behaviour, and a plain
// reading of the same rule as the oracle. A text is taken exactly when the
// plain grammar takes it (spaces and tabs around a decimal, a hexadecimal
// number, or inf, infinity or nan); and a number whose exponent is small is
// what strtod gives for the same digits with the point moved two places
// (times 100 for a hexadecimal one).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tools/ufhost/parsing/number_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

struct Plain {
    bool taken = false;
    bool special = false;      // inf or nan
    bool hexadecimal = false;
    std::string mantissa;      // with its sign and any 0x
    std::string exponent;      // its sign and digits, or empty
};

Plain ReadPlainly(std::string_view text) {
    Plain plain;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::string word = Lower(text.substr(at));
    if (word == "inf" || word == "infinity" || word == "nan") {
        plain.taken = plain.special = true;
        return plain;
    }
    plain.hexadecimal = word.size() >= 2 && word[0] == '0' && word[1] == 'x';
    at += plain.hexadecimal ? 2 : 0;
    std::size_t digits = 0;
    std::size_t points = 0;
    while (at < text.size() && ((plain.hexadecimal ? IsHex(text[at]) : IsDigit(text[at])) || text[at] == '.')) {
        (text[at] == '.' ? points : digits) += 1;
        ++at;
    }
    if (digits == 0 || points > 1) return plain;
    plain.mantissa = std::string(text.substr(0, at));
    if (at < text.size()) {
        const char e = static_cast<char>(text[at] | 0x20);
        if (e != (plain.hexadecimal ? 'p' : 'e')) return plain;
        ++at;
        const std::size_t exponentStart = at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentDigits = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at == exponentDigits || at != text.size()) return plain;
        plain.exponent = std::string(text.substr(exponentStart));
    }
    plain.taken = true;
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> number = ombrel::ufhost::ParseNumberText(text);
    const Plain plain = ReadPlainly(text);
    FUZZ_CHECK(number.has_value() == plain.taken);
    if (!plain.taken || plain.special) return 0;
    // Only exponents of up to six digits: the reader bounds longer ones,
    // which strtod would read as the same infinity or zero anyway.
    const bool signed_ = !plain.exponent.empty() && (plain.exponent[0] == '+' || plain.exponent[0] == '-');
    if (plain.exponent.size() - (signed_ ? 1 : 0) > 6) return 0;
    const long exponent = plain.exponent.empty() ? 0 : std::strtol(plain.exponent.c_str(), nullptr, 10);
    double expected = 0;
    if (plain.hexadecimal) {
        expected = std::strtod((plain.mantissa + "p" + std::to_string(exponent)).c_str(), nullptr) * 100.0;
    } else {
        expected = std::strtod((plain.mantissa + "e" + std::to_string(exponent + 2)).c_str(), nullptr);
    }
    FUZZ_CHECK(*number == expected || (std::isnan(*number) && std::isnan(expected)));
    FUZZ_CHECK(std::signbit(*number) == std::signbit(expected));
    return 0;
}
