#include "tools/ufhost/parsing/column_choice.h"

#include <algorithm>
#include <string_view>

#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/parsing/number_option.h"
#include "tools/ufhost/parsing/text_characters.h"

namespace ombrel::ufhost {

namespace {

// `text` cut at each `separator`.
std::vector<std::string> Pieces(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        pieces.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return pieces;
        from = at + 1;
    }
}

ColumnSpec ParseColumn(const std::string& item, const std::string& whole) {
    ColumnSpec column;
    const std::size_t at = item.find('@');
    const std::string chosen = item.substr(0, at);
    if (at != std::string::npos) {
        column.numberText = item.substr(at + 1);
        if (column.numberText.empty()) throw RunError::Usage("--column " + ShownValue(whole) + " names no Number");
    }
    if (chosen.empty()) throw RunError::Usage("--column " + ShownValue(whole) + " has an empty item");
    if (std::all_of(chosen.begin(), chosen.end(), IsDigit)) {
        constexpr NumberRange kFields{1, 999999999, "a field number"};
        column.number = static_cast<std::size_t>(NumberOption("--column", chosen, kFields));
    } else {
        column.name = chosen;
    }
    return column;
}

}  // namespace

std::string ColumnSpec::Shown() const {
    return name.empty() ? "column " + std::to_string(number) : "column " + ShownValue(name);
}

const ColumnSpec* ColumnChoice::FirstNamed() const {
    const auto named = std::find_if(columns.begin(), columns.end(), [](const ColumnSpec& c) { return !c.name.empty(); });
    return named == columns.end() ? nullptr : &*named;
}

ColumnChoice ColumnChoice::Parse(const std::vector<std::string>& texts) {
    ColumnChoice choice;
    for (const std::string& text : texts) {
        if (text.empty()) throw RunError::Usage("--column takes a field number from 1 or a header's name, not ''");
        const std::size_t equals = text.find('=');
        std::vector<std::string> formats;
        if (equals != std::string::npos) {
            formats = Pieces(std::string_view(text).substr(equals + 1), '|');
            if (std::any_of(formats.begin(), formats.end(), [](const std::string& f) { return f.empty(); })) {
                throw RunError::Usage("--column " + ShownValue(text) + " names an empty date format");
            }
        }
        for (const std::string& item : Pieces(std::string_view(text).substr(0, equals), ',')) {
            ColumnSpec column = ParseColumn(item, text);
            column.formats = formats;
            const bool twice = std::any_of(choice.columns.begin(), choice.columns.end(), [&](const ColumnSpec& c) {
                return c.number == column.number && c.name == column.name;
            });
            if (twice) throw RunError::Usage("--column names " + column.Shown() + " twice");
            choice.columns.push_back(std::move(column));
        }
    }
    return choice;
}

std::optional<std::vector<std::size_t>> ColumnChoice::Resolve(const CsvRecord& header, std::string& why) const {
    std::vector<std::string> values(header.fields.size());
    for (std::size_t i = 0; i < header.fields.size(); ++i) CsvValue(header.text, header.fields[i], values[i]);
    std::vector<std::size_t> numbers;
    for (const ColumnSpec& column : columns) {
        std::size_t found = column.number;
        if (!column.name.empty()) {
            found = 0;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (values[i] != column.name) continue;
                if (found != 0) {
                    why = "the header names two columns " + ShownValue(column.name) + " (" + std::to_string(found) +
                          " and " + std::to_string(i + 1) + "); choose one by its number";
                    return std::nullopt;
                }
                found = i + 1;
            }
            if (found == 0) {
                std::string names;
                for (std::size_t i = 0; i < values.size(); ++i) names += (i == 0 ? "" : ", ") + ShownValue(values[i]);
                why = "no column named " + ShownValue(column.name) + "; the header has: " + names;
                return std::nullopt;
            }
        }
        if (found > header.fields.size()) {
            why = "there is no " + column.Shown() + ": the first record has " + std::to_string(header.fields.size()) +
                  (header.fields.size() == 1 ? " field" : " fields");
            return std::nullopt;
        }
        const auto same = std::find(numbers.begin(), numbers.end(), found);
        if (same != numbers.end()) {
            why = columns[static_cast<std::size_t>(same - numbers.begin())].Shown() + " and " + column.Shown() +
                  " are the same field, " + std::to_string(found);
            return std::nullopt;
        }
        numbers.push_back(found);
    }
    return numbers;
}

}  // namespace ombrel::ufhost
