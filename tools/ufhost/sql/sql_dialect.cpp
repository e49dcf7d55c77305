/*
 * Spellings that a dialect inherits unless it overrides them; an empty condition means that there
 * is nothing to test, so a caller must leave it out rather than join it with AND.
 */
#include "tools/ufhost/sql/sql_dialect.h"

#include "tools/ufhost/sql/joined_text.h"

namespace ombrel::ufhost {

std::string SqlDialect::IsText(const std::string& /*value*/) const { return {}; }

std::string SqlDialect::Substring(const std::string& text, int from, int length) const {
    // From 1 with length 4 gives "substr(t, 1, 4)"; from 12 with length 0 gives "substr(t, 12)".
    const std::string count = length > 0 ? Joined({", ", std::to_string(length)}) : std::string();
    return Joined({"substr(", text, ", ", std::to_string(from), count, ")"});
}

std::string SqlDialect::Concatenate(const std::string& left, const std::string& right) const {
    return Joined({"(", left, " || ", right, ")"});
}

std::string SqlDialect::Year(const std::string& value, ColumnKind /*kind*/) const {
    return Joined({"EXTRACT(YEAR FROM ", value, ")"});
}

std::string SqlDialect::IsWholeDate(const std::string& /*value*/, ColumnKind /*kind*/) const { return {}; }

}  // namespace ombrel::ufhost
