// SQLite: no date type, so dates are text, the ISO forms that its own date
// functions write; and a column of any declared type may hold a value of
// any type, so a value is read as text only when it is text (an integer
// 1950 in a column without affinity stays an integer, as the module would
// never see it as a string). GLOB compares characters by code, case and
// all, with no collation; SQLite has no regular expressions of its own.
#include "tools/ufhost/sql/ascii_case.h"
#include "tools/ufhost/sql/dialects.h"
#include "tools/ufhost/sql/joined_text.h"
#include "tools/ufhost/sql/quoted_name.h"
#include "tools/ufhost/sql/shape_pattern.h"
#include "tools/ufhost/sql/string_literal.h"

namespace ombrel::ufhost {

namespace {

class Sqlite final : public SqlDialect {
public:
    std::string_view Name() const override { return "sqlite"; }

    std::optional<std::string> WhyNotAName(std::string_view /*name*/) const override { return std::nullopt; }
    std::string QuoteName(std::string_view name) const override { return QuotedName(name, '"'); }
    bool SameName(std::string_view a, std::string_view b) const override { return SameIgnoringAsciiCase(a, b); }

    std::optional<std::string> WhyNotAKind(ColumnKind kind) const override {
        if (kind == ColumnKind::kText) return std::nullopt;
        return std::string("SQLite has no date or timestamp type: its dates are text, --type text");
    }
    ColumnKind DefaultDateKind() const override { return ColumnKind::kText; }

    std::string BeginTransaction() const override { return "BEGIN;"; }

    // A fraction of a second, of 1 to N digits, is matched apart: a GLOB has
    // no repetition, and one pattern for each length would be long.
    std::string HasShape(const std::string& text, const TextShape& shape) const override {
        TextShape bare = shape;
        bare.fractionDigits = 0;
        const std::string glob = ShapeGlobs(bare).front();
        const std::string plain = Joined({text, " GLOB ", StringLiteral(glob)});
        if (shape.fractionDigits == 0) return Joined({"(", plain, ")"});
        const auto fractionAt = static_cast<int>(shape.characters.size()) + 2;
        const std::string fraction =
            Joined({text, " GLOB ", StringLiteral(Joined({glob, ".[0-9]*"})), " AND length(", text, ") <= ",
                    std::to_string(fractionAt - 1 + shape.fractionDigits), " AND ", Substring(text, fractionAt, 0),
                    " NOT GLOB '*[^0-9]*'"});
        return Joined({"(", plain, " OR (", fraction, "))"});
    }
    std::string IsText(const std::string& value) const override { return Joined({"typeof(", value, ") = 'text'"}); }

    std::string AddYears(const std::string& value, ColumnKind /*kind*/, int /*years*/) const override {
        return value;  // never asked: no kind but text
    }
};

}  // namespace

const SqlDialect& SqliteDialect() {
    static const Sqlite dialect;
    return dialect;
}

}  // namespace ombrel::ufhost
