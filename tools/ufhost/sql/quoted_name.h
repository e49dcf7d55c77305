// An identifier between two quote characters, each of them within it
// doubled: SQL's own rule ("a""b"), and MySQL's with its backquote.
#pragma once

#include <string>
#include <string_view>

namespace ombrel::ufhost {

inline std::string QuotedName(std::string_view name, char quote) {
    std::string quoted(1, quote);
    for (const char c : name) {
        quoted += c;
        if (c == quote) quoted += quote;
    }
    return quoted + quote;
}

}  // namespace ombrel::ufhost
