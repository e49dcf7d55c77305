// The dialects, one file each.
#pragma once

#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

const SqlDialect& SqliteDialect();
const SqlDialect& PostgresqlDialect();
const SqlDialect& MysqlDialect();
const SqlDialect& DuckdbDialect();

}  // namespace ombrel::ufhost
