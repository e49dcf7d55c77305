// PostgreSQL: names are cut at 63 bytes (a longer one would name another
// column, silently), so one is refused; its regular expressions and
// comparisons follow the column's collation unless told otherwise, so the
// text that the rule reads is taken in the "C" collation, by code. A date
// plus an interval is a timestamp: the result is cast back to date. A
// timestamp with time zone is moved in the session's TimeZone, which keeps
// its time of day there.
#include "tools/ufhost/sql/dialects.h"
#include "tools/ufhost/sql/joined_text.h"
#include "tools/ufhost/sql/quoted_name.h"
#include "tools/ufhost/sql/shape_pattern.h"
#include "tools/ufhost/sql/string_literal.h"

namespace ombrel::ufhost {

namespace {

// NAMEDATALEN less the terminator, as PostgreSQL is built.
constexpr std::size_t kLongestName = 63;

class Postgresql final : public SqlDialect {
public:
    std::string_view Name() const override { return "postgresql"; }

    std::optional<std::string> WhyNotAName(std::string_view name) const override {
        if (name.size() <= kLongestName) return std::nullopt;
        return Joined({"PostgreSQL cuts a name at ", std::to_string(kLongestName), " bytes, and this one has ",
                       std::to_string(name.size())});
    }
    std::string QuoteName(std::string_view name) const override { return QuotedName(name, '"'); }

    std::optional<std::string> WhyNotAKind(ColumnKind /*kind*/) const override { return std::nullopt; }

    std::string BeginTransaction() const override { return "BEGIN;"; }

    std::string HasShape(const std::string& text, const TextShape& shape) const override {
        return Joined({"(", Bytewise(text), " ~ ", StringLiteral(ShapeRegex(shape)), ")"});
    }
    std::string Bytewise(const std::string& text) const override { return Joined({"(", text, " COLLATE \"C\")"}); }

    std::string AddYears(const std::string& value, ColumnKind kind, int years) const override {
        const std::string later = Joined({value, " + INTERVAL '", std::to_string(years), " years'"});
        return kind == ColumnKind::kDate ? Joined({"CAST(", later, " AS date)"}) : Joined({"(", later, ")"});
    }
};

}  // namespace

const SqlDialect& PostgresqlDialect() {
    static const Postgresql dialect;
    return dialect;
}

}  // namespace ombrel::ufhost
