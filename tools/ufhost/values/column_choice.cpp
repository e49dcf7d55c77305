#include "tools/ufhost/values/column_choice.h"

#include <algorithm>

#include "tools/ufhost/io/usage_error.h"
#include "tools/ufhost/values/value_converter.h"

namespace ombrel::ufhost {

ColumnChoice ColumnChoice::Parse(const std::string& text) {
    ColumnChoice choice;
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        if (text.empty()) throw UsageError("--column takes a field number from 1 or a header's name, not ''");
        choice.name = text;
        return choice;
    }
    const std::size_t start = text.find_first_not_of('0');
    if (start == std::string::npos || text.size() - start > 9) {
        throw UsageError("--column takes a field number from 1, not " + ShownValue(text));
    }
    for (std::size_t i = start; i < text.size(); ++i) choice.number = choice.number * 10 + static_cast<std::size_t>(text[i] - '0');
    return choice;
}

std::optional<std::size_t> ColumnChoice::Resolve(const CsvRecord& header, std::string& why) const {
    if (name.empty()) return number;
    std::string value;
    std::string names;
    std::size_t found = 0;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        CsvValue(header.text, header.fields[i], value);
        if (value == name) {
            if (found != 0) {
                why = "the header names two columns " + ShownValue(name) + " (" + std::to_string(found) + " and " +
                      std::to_string(i + 1) + "); choose one by its number";
                return std::nullopt;
            }
            found = i + 1;
        }
        names += (i == 0 ? "" : ", ") + ShownValue(value);
    }
    if (found != 0) return found;
    why = "no column named " + ShownValue(name) + "; the header has: " + names;
    return std::nullopt;
}

}  // namespace ombrel::ufhost
