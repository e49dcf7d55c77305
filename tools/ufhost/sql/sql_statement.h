// What `ufhost sql` prints: for a table and its columns, either a script
// that in one transaction counts the values of each column that would move
// and then moves them, column by column, touching no other value; or one
// query returning the rows with the values moved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ufhost/sql/century_move_sql.h"
#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

struct SqlColumn {
    std::string name;
    ColumnKind kind = ColumnKind::kText;
    std::int32_t movingCutoff = 0;  // MovingCutoffYear
    bool kept = false;              // passed through by the query as it is, not moved
};

struct SqlRequest {
    const SqlDialect* dialect = nullptr;
    CenturyFunction function = CenturyFunction::kDateTo2000;
    std::string schema;  // empty: the table's name alone
    std::string table;
    std::vector<SqlColumn> columns;  // in the order given
};

// The query alone: one row, a count for each moved column, named as it.
std::string SqlCountQuery(const SqlRequest& request);
// BEGIN, the count query, one UPDATE for each column, COMMIT.
std::string SqlMoveScript(const SqlRequest& request);
// SELECT of every column given, the kept ones as they are, in their order.
std::string SqlMovedRows(const SqlRequest& request);

}  // namespace ombrel::ufhost
