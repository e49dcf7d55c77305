// MySQL and MariaDB: names in backquotes, of at most 64 characters, all in
// the Basic Multilingual Plane, none ending in a blank (the server refuses
// the others); column names compare without case (table names do where
// the server keeps them in lower case). Text is
// concatenated by CONCAT (|| may mean OR). A regular expression's "$" also
// matches before a final line feed there, so a whole value is matched with a
// sentinel character appended. A DATE or DATETIME may hold a zero month or
// day, which is no date: such values stay. A TIMESTAMP holds 1970 to 2038
// alone, where no moved value (2070 to 2099) fits.
#include "tools/ufhost/sql/ascii_case.h"
#include "tools/ufhost/sql/dialects.h"
#include "tools/ufhost/sql/joined_text.h"
#include "tools/ufhost/sql/quoted_name.h"
#include "tools/ufhost/sql/shape_pattern.h"
#include "tools/ufhost/sql/string_literal.h"

namespace ombrel::ufhost {

namespace {

constexpr std::size_t kLongestName = 64;  // characters

class Mysql final : public SqlDialect {
public:
    std::string_view Name() const override { return "mysql"; }

    std::optional<std::string> WhyNotAName(std::string_view name) const override {
        std::size_t characters = 0;
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) ++characters;
            if (byte >= 0xF0) return std::string("MySQL names hold no character beyond U+FFFF");
        }
        if (characters > kLongestName) {
            return Joined({"MySQL names have at most ", std::to_string(kLongestName), " characters, and this one has ",
                           std::to_string(characters)});
        }
        if (!name.empty() && name.back() == ' ') return std::string("MySQL names do not end in a blank");
        return std::nullopt;
    }
    std::string QuoteName(std::string_view name) const override { return QuotedName(name, '`'); }
    bool SameName(std::string_view a, std::string_view b) const override { return SameIgnoringAsciiCase(a, b); }

    std::optional<std::string> WhyNotAKind(ColumnKind kind) const override {
        if (kind != ColumnKind::kTimestampTz) return std::nullopt;
        return std::string(
            "a MySQL TIMESTAMP holds 1970-01-01 to 2038-01-19 (UTC), so none of the values that would move (1970 to "
            "1999) fits 100 years later; make the column a DATETIME first (--type timestamp)");
    }

    std::string BeginTransaction() const override { return "START TRANSACTION;"; }

    std::string HasShape(const std::string& text, const TextShape& shape) const override {
        if (!shape.wholeValue) return Joined({"(", text, " REGEXP ", StringLiteral(ShapeRegex(shape)), ")"});
        return Joined({"(", Concatenate(text, "'#'"), " REGEXP ", StringLiteral(ShapeRegex(shape, "#")), ")"});
    }
    std::string Concatenate(const std::string& left, const std::string& right) const override {
        return Joined({"CONCAT(", left, ", ", right, ")"});
    }

    std::string IsWholeDate(const std::string& value, ColumnKind /*kind*/) const override {
        return Joined({"MONTH(", value, ") <> 0 AND DAYOFMONTH(", value, ") <> 0"});
    }
    std::string AddYears(const std::string& value, ColumnKind /*kind*/, int years) const override {
        return Joined({"(", value, " + INTERVAL ", std::to_string(years), " YEAR)"});
    }
};

}  // namespace

const SqlDialect& MysqlDialect() {
    static const Mysql dialect;
    return dialect;
}

}  // namespace ombrel::ufhost
