// DuckDB: names fold case, quoted or not; regular expressions are RE2's,
// whose "$" is the end of the text; text compares by code. A date plus an
// interval is a timestamp: the result is cast back to DATE. A TIMESTAMPTZ
// is moved in the session's TimeZone, which keeps its time of day there.
#include "tools/ufhost/sql/ascii_case.h"
#include "tools/ufhost/sql/dialects.h"
#include "tools/ufhost/sql/joined_text.h"
#include "tools/ufhost/sql/quoted_name.h"
#include "tools/ufhost/sql/shape_pattern.h"
#include "tools/ufhost/sql/string_literal.h"

namespace ombrel::ufhost {

namespace {

class Duckdb final : public SqlDialect {
public:
    std::string_view Name() const override { return "duckdb"; }

    std::optional<std::string> WhyNotAName(std::string_view /*name*/) const override { return std::nullopt; }
    std::string QuoteName(std::string_view name) const override { return QuotedName(name, '"'); }
    bool SameName(std::string_view a, std::string_view b) const override { return SameIgnoringAsciiCase(a, b); }

    std::optional<std::string> WhyNotAKind(ColumnKind /*kind*/) const override { return std::nullopt; }

    std::string BeginTransaction() const override { return "BEGIN TRANSACTION;"; }

    std::string HasShape(const std::string& text, const TextShape& shape) const override {
        return Joined({"regexp_matches(", text, ", ", StringLiteral(ShapeRegex(shape)), ")"});
    }

    std::string AddYears(const std::string& value, ColumnKind kind, int years) const override {
        const std::string later = Joined({value, " + INTERVAL ", std::to_string(years), " YEAR"});
        return kind == ColumnKind::kDate ? Joined({"CAST(", later, " AS DATE)"}) : Joined({"(", later, ")"});
    }
};

}  // namespace

const SqlDialect& DuckdbDialect() {
    static const Duckdb dialect;
    return dialect;
}

}  // namespace ombrel::ufhost
