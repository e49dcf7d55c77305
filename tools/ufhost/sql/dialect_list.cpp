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
    for (const SqlDialect* dialect : Dialects()) {
        if (dialect->Name() == name) return dialect;
    }
    return nullptr;
}

std::string SqlDialectNames() {
    std::string names;
    for (const SqlDialect* dialect : Dialects()) names += (names.empty() ? "" : ", ") + std::string(dialect->Name());
    return names;
}

}  // namespace ombrel::ufhost
