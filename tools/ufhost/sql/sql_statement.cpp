/*
 * Builds each statement as text from a request, whose dialect must not be null. Conditions and
 * moved values come from one helper, so the count, the updates and the query agree on which values
 * move. Kept columns are skipped by the first two and passed through by the last.
 */
#include "tools/ufhost/sql/sql_statement.h"

#include "tools/ufhost/sql/joined_text.h"

namespace ombrel::ufhost {

namespace {

std::string QuotedTable(const SqlRequest& request) {
    const SqlDialect& dialect = *request.dialect;
    return (request.schema.empty() ? "" : dialect.QuoteName(request.schema) + ".") + dialect.QuoteName(request.table);
}

ColumnMoveSql Move(const SqlRequest& request, const SqlColumn& column) {
    return CenturyMoveSql(*request.dialect, request.function, column.kind, column.movingCutoff,
                          request.dialect->QuoteName(column.name));
}

}  // namespace

std::string SqlCountQuery(const SqlRequest& request) {
    std::string counts;
    for (const SqlColumn& column : request.columns) {
        // Skipped before the comma is decided, so a kept column leaves no gap in the list.
        if (column.kept) continue;
        // The CASE has no ELSE: a value that stays gives NULL, which COUNT passes over.
        counts += std::string(counts.empty() ? "" : ",\n") + "  COUNT(CASE WHEN " + Move(request, column).moves +
                  " THEN 1 END) AS " + request.dialect->QuoteName(column.name);
    }
    return "SELECT\n" + counts + "\nFROM " + QuotedTable(request) + ";\n";
}

std::string SqlMoveScript(const SqlRequest& request) {
    // The count has to run ahead of the updates, since a moved value no longer meets its
    // condition.
    std::string script = request.dialect->BeginTransaction() + "\n" + SqlCountQuery(request);
    for (const SqlColumn& column : request.columns) {
        if (column.kept) continue;
        const ColumnMoveSql move = Move(request, column);
        // One UPDATE for each column, as each has its own WHERE.
        script += "UPDATE " + QuotedTable(request) + "\nSET " + request.dialect->QuoteName(column.name) + " = " +
                  move.moved + "\nWHERE " + move.moves + ";\n";
    }
    return script + request.dialect->CommitTransaction() + "\n";
}

std::string SqlMovedRows(const SqlRequest& request) {
    std::string list;
    for (const SqlColumn& column : request.columns) {
        const std::string name = request.dialect->QuoteName(column.name);
        std::string item = name;
        if (!column.kept) {
            const ColumnMoveSql move = Move(request, column);
            // The alias gives the computed column its own name back in the result.
            item = Joined({"CASE WHEN ", move.moves, " THEN ", move.moved, " ELSE ", name, " END AS ", name});
        }
        list += std::string(list.empty() ? "" : ",\n") + "  " + item;
    }
    return "SELECT\n" + list + "\nFROM " + QuotedTable(request) + ";\n";
}

}  // namespace ombrel::ufhost
