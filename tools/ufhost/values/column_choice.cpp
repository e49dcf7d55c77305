/*
 * Turns the text of --column into a field number or a header name, and later finds that name's
 * position in a header record. Parse rejects bad text by throwing, while Resolve returns nothing
 * and puts its message in `why`.
 */
#include "tools/ufhost/values/column_choice.h"

#include <algorithm>

#include "tools/ufhost/io/run_error.h"
#include "tools/ufhost/io/shown_text.h"
#include "tools/ufhost/values/number_option.h"
#include "tools/ufhost/values/text_characters.h"

namespace ombrel::ufhost {

ColumnChoice ColumnChoice::Parse(const std::string& text) {
    ColumnChoice choice;
    if (text.empty()) throw RunError::Usage("--column takes a field number from 1 or a header's name, not ''");
    // Digits alone are taken as a position, so a column headed "1999" can be chosen only by its
    // number.
    if (!std::all_of(text.begin(), text.end(), IsDigit)) {
        choice.name = text;
        return choice;
    }
    constexpr NumberRange kFields{1, 999999999, "a field number"};
    choice.number = static_cast<std::size_t>(NumberOption("--column", text, kFields));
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
            // Positions count from 1, which leaves 0 to mean not found yet. The loop runs on after
            // a match so that a second column of that name is noticed.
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
