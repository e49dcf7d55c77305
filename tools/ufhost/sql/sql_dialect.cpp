#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

std::string SqlDialect::IsText(const std::string& /*value*/) const { return {}; }

std::string SqlDialect::Substring(const std::string& text, int from, int length) const {
    return "substr(" + text + ", " + std::to_string(from) + (length > 0 ? ", " + std::to_string(length) : "") + ")";
}

std::string SqlDialect::Concatenate(const std::string& left, const std::string& right) const {
    return "(" + left + " || " + right + ")";
}

std::string SqlDialect::Year(const std::string& value, ColumnKind /*kind*/) const {
    return "EXTRACT(YEAR FROM " + value + ")";
}

std::string SqlDialect::IsWholeDate(const std::string& /*value*/, ColumnKind /*kind*/) const { return {}; }

}  // namespace ombrel::ufhost
