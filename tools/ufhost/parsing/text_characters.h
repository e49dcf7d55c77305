// The characters that ufhost's readers of text tell apart, the same for every
// reader and in every locale.
#pragma once

namespace ombrel::ufhost {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Spaces and tabs: what may stand around a date or a Number, or make a value
// blank.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace ombrel::ufhost
