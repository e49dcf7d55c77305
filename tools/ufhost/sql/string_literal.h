// A string literal of the text ufhost itself writes into a statement: years,
// digits, patterns, all ASCII without a backslash, so that every engine, in
// every mode (MySQL's backslash escapes or not), reads it alike. A quote is
// doubled all the same.
#pragma once

#include <string>
#include <string_view>

namespace ombrel::ufhost {

inline std::string StringLiteral(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

}  // namespace ombrel::ufhost
