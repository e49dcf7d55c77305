/*
 * Looks a dialect up by its name and lists the names, both from one array, so a dialect added
 * there is found and listed alike.
 */
#include <algorithm>
#include <array>

#include "tools/ufhost/sql/dialects.h"
#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

namespace {

std::array<const SqlDialect*, 4> Dialects() {
    return {&SqliteDialect(), &PostgresqlDialect(), &MysqlDialect(), &DuckdbDialect()};
}

}  // namespace

const SqlDialect* FindSqlDialect(std::string_view name) {
    const auto dialects = Dialects();
    const auto found = std::find_if(dialects.begin(), dialects.end(),
                                    [&](const SqlDialect* dialect) { return dialect->Name() == name; });
    // The comparison is exact, case included: "mysql" is found, "MySQL" gives a null pointer that
    // the caller must check.
    return found == dialects.end() ? nullptr : *found;
}

std::string SqlDialectNames() {
    std::string names;
    for (const SqlDialect* dialect : Dialects()) names += (names.empty() ? "" : ", ") + std::string(dialect->Name());
    return names;
}

}  // namespace ombrel::ufhost
