// The shape of a text value that the century rule reads, character by
// character: an ASCII digit where the shape has 'D', and every other
// character of the shape as itself. The shapes are those of the ISO dates
// and date-times and of a date-time string's leading "19": no character of
// theirs is special to SQL's GLOB or to a regular expression but '.'.
#pragma once

#include <string>

namespace ombrel::ufhost {

inline constexpr char kShapeDigit = 'D';

struct TextShape {
    std::string characters;   // "DDDD-DD-DD"
    bool wholeValue = true;   // false: the value only starts so
    int fractionDigits = 0;   // a "." and 1 to this many digits may follow the characters
};

}  // namespace ombrel::ufhost
