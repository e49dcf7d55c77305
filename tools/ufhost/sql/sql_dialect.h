// One SQL engine's spelling of what `ufhost sql` writes: its quoted names,
// its transaction, its text functions and its date arithmetic. The century
// rule itself is written once, in century_move_sql.cpp, from these pieces;
// a dialect only says how its engine spells each of them.
//
// Nothing here connects to a database: the statements are text, and a
// column's type is what the user says it is (ColumnKind).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/sql/text_shape.h"

namespace ombrel::ufhost {

// What a column holds, as the user names it for --type.
enum class ColumnKind {
    kText,         // text: ISO dates and date-times for DateTo2000, any text for DTSTo2000
    kDate,         // the engine's date type
    kTimestamp,    // a date and time of day without a zone
    kTimestampTz,  // a date and time of day with a zone, read in the session's zone
};

class SqlDialect {
public:
    SqlDialect() = default;
    SqlDialect(const SqlDialect&) = delete;
    SqlDialect& operator=(const SqlDialect&) = delete;
    virtual ~SqlDialect() = default;

    // As --dialect names it.
    virtual std::string_view Name() const = 0;

    // Why the engine cannot hold a name exactly as given (so that quoting it
    // would name another table or column, or fail), or nothing. Names are
    // UTF-8 without NUL by then.
    virtual std::optional<std::string> WhyNotAName(std::string_view name) const = 0;
    // The name quoted as an identifier: whatever it holds, it names itself.
    virtual std::string QuoteName(std::string_view name) const = 0;
    // Whether the engine takes two names for one column or table: SQLite,
    // MySQL and DuckDB fold the case of letters, quoted or not.
    virtual bool SameName(std::string_view a, std::string_view b) const { return a == b; }

    // Why the engine has no column of this kind that a moved value fits in,
    // or nothing.
    virtual std::optional<std::string> WhyNotAKind(ColumnKind kind) const = 0;
    // The kind a column is when --type does not say, for DateTo2000.
    virtual ColumnKind DefaultDateKind() const { return ColumnKind::kDate; }

    virtual std::string BeginTransaction() const = 0;
    virtual std::string CommitTransaction() const { return "COMMIT;"; }

    // A condition true exactly when `text`, a text value, has `shape`, its
    // characters compared as they are (no collation folds a digit into
    // another character). Whole-value shapes match all of the value;
    // prefixes only its start.
    virtual std::string HasShape(const std::string& text, const TextShape& shape) const = 0;
    // A condition true for a value that is text, where the engine's column
    // may hold other types of value (SQLite); empty where every value of a
    // text column is text.
    virtual std::string IsText(const std::string& value) const;
    // Text characters from `from` (from 1), `length` of them; to the end
    // when `length` is 0.
    virtual std::string Substring(const std::string& text, int from, int length) const;
    virtual std::string Concatenate(const std::string& left, const std::string& right) const;
    // Text that compares character by character, by code, with string
    // literals of ASCII digits.
    virtual std::string Bytewise(const std::string& text) const { return text; }

    // The calendar year of a date or timestamp value, an integer.
    virtual std::string Year(const std::string& value, ColumnKind kind) const;
    // A condition excluding the values the engine holds that are no date
    // (MySQL's zero month and day), or empty.
    virtual std::string IsWholeDate(const std::string& value, ColumnKind kind) const;
    // The value `years` years later, the same month and day, its time of
    // day (and zone) kept, of the column's own type.
    virtual std::string AddYears(const std::string& value, ColumnKind kind, int years) const = 0;
};

// The dialect --dialect names, or nothing.
const SqlDialect* FindSqlDialect(std::string_view name);
// The names FindSqlDialect knows, as help and messages list them.
std::string SqlDialectNames();

}  // namespace ombrel::ufhost
