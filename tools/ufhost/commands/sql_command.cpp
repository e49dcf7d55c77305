/*
 * Turns the options of sql into a request and prints the SQL made from it; no database is
 * contacted. Run settles the dialect first, because the checks of names, the default type and the
 * test for equal names all depend on it. The function, the table and the columns follow, each
 * refused with a usage error when it does not fit. The SQL is written last, so a refused command
 * line prints none.
 */
#include "tools/ufhost/commands/sql_command.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/sql/century_move_sql.h"
#include "tools/ufhost/sql/sql_dialect.h"
#include "tools/ufhost/sql/sql_name.h"
#include "tools/ufhost/sql/sql_statement.h"
#include "tools/ufhost/parsing/number_argument.h"

namespace ombrel::ufhost {

namespace {

// For the message about an unknown function; it has to list the names that Run compares with.
constexpr const char* kFunctions = "DateTo2000 or DTSTo2000";

// Each --type as written, and the kind it names.
constexpr std::pair<std::string_view, ColumnKind> kKinds[] = {
    {"text", ColumnKind::kText},
    {"date", ColumnKind::kDate},
    {"timestamp", ColumnKind::kTimestamp},
    {"timestamptz", ColumnKind::kTimestampTz},
};

// The match is exact, so "TEXT" is refused. The message repeats the names of the table above and
// has to be kept in step with it.
ColumnKind ParseKind(const std::string& text) {
    const auto* const found =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& known) { return text == known.first; });
    if (found != std::end(kKinds)) return found->second;
    throw RunError::Usage("--type " + ShownValue(text) + " is none of text, date, timestamp, timestamptz");
}

// "born@20": the column born with the Number 20. A name is what stands
// before the last "@", so that a name holding "@" is given with an "@" after
// it, and nothing after that for the command's Number ("a@b@").
struct ColumnText {
    std::string name;
    std::string numberText;  // empty: the command's
};

// "a@b@20" gives the name "a@b" and the Number "20". "@20" gives an empty name, which is left to
// CheckName.
ColumnText SplitColumn(const std::string& text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

// `what` says which option the name came from, and opens the message.
void CheckName(const SqlDialect& dialect, const std::string& name, const std::string& what) {
    if (const auto why = WhyNotASqlName(dialect, name)) throw RunError::Usage(what + " " + ShownValue(name) + ": " + *why);
}

class SqlCommand final : public Command {
public:
    explicit SqlCommand(CLI::App* app) : Command(app) {
        AddOption(*app, kSql, OptionName::kFunction, function_);
        AddOption(*app, kSql, OptionName::kNumberArgument, number_);
        AddOption(*app, kSql, OptionName::kDialect, dialect_);
        AddOption(*app, kSql, OptionName::kTable, table_);
        AddOption(*app, kSql, OptionName::kSchema, schema_);
        // The option itself is kept, as for --keep below, so that Columns can recognise it in the
        // order of parsing.
        column_ = AddOption(*app, kSql, OptionName::kColumn, columns_);
        keep_ = AddOption(*app, kSql, OptionName::kKeep, kept_);
        AddOption(*app, kSql, OptionName::kType, types_);
        AddOption(*app, kSql, OptionName::kSelect, select_);
        AddOption(*app, kSql, OptionName::kNumberAsGiven, numberAsGiven_);
    }

    int Run(const GlobalOptions& /*global*/) override {
        const SqlDialect* dialect = FindSqlDialect(dialect_);
        if (dialect == nullptr) {
            throw RunError::Usage("--dialect " + ShownValue(dialect_) + " is none of " + SqlDialectNames());
        }
        SqlRequest request;
        request.dialect = dialect;
        if (function_ == "DateTo2000") {
            request.function = CenturyFunction::kDateTo2000;
        } else if (function_ == "DTSTo2000") {
            request.function = CenturyFunction::kDtsTo2000;
        } else {
            throw RunError::Usage("unknown function " + ShownValue(function_) + "; sql writes " + kFunctions);
        }
        // Only the query of --select has kept columns, so they are refused for the script, not
        // dropped in silence.
        if (!kept_.empty() && !select_) throw RunError::Usage("--keep goes with --select");
        Table(*dialect, request);
        // Parsed even when each column brings its own Number, so a bad one fails the command in
        // any case.
        const double number = NumberArgument(number_, numberAsGiven_);
        request.columns = Columns(*dialect, request.function, number);
        Write(stdout, select_ ? SqlMovedRows(request) : SqlMoveScript(request));
        return kExitSuccess;
    }

private:
    // Without --schema the table is split at its first dot: "a.b.c" gives the schema "a" and the
    // table "b.c". With --schema it is not split, so a dot stays part of the table's name.
    void Table(const SqlDialect& dialect, SqlRequest& request) const {
        request.table = table_;
        // Asks whether the option was given, not whether it is empty, so that an empty --schema
        // reaches the check of names too.
        if (Given(App(), OptionName::kSchema) > 0) {
            request.schema = schema_;
            CheckName(dialect, request.schema, "--schema");
        } else if (const std::size_t dot = table_.find('.'); dot != std::string::npos) {
            request.schema = table_.substr(0, dot);
            request.table = table_.substr(dot + 1);
            CheckName(dialect, request.schema, "-t: the schema");
        }
        CheckName(dialect, request.table, "-t: the table");
    }

    // The columns in the order given, -c and -k among each other as the
    // command line has them.
    std::vector<SqlColumn> Columns(const SqlDialect& dialect, CenturyFunction function, double number) const {
        // One type serves all columns and none means the fallback. Otherwise the two lists are
        // matched by position, so 2 types for 3 columns are refused.
        if (types_.size() > 1 && types_.size() != columns_.size()) {
            throw RunError::Usage("--type is given " + std::to_string(types_.size()) + " times for " +
                                  std::to_string(columns_.size()) + " columns: give it once, or once for each -c");
        }
        // DTSTo2000 takes strings, hence text; for DateTo2000 the dialect says which kind its
        // dates usually have.
        const ColumnKind fallback =
            function == CenturyFunction::kDtsTo2000 ? ColumnKind::kText : dialect.DefaultDateKind();
        std::vector<SqlColumn> columns;
        std::size_t moved = 0;
        std::size_t kept = 0;
        // Each vector holds only its own option's values, so the order between -c and -k has to
        // come from the parser. The two counters say how many of each are used up: -c a -k id -c b
        // gives a, id, b.
        for (const CLI::Option* option : App().parse_order()) {
            SqlColumn column;
            // The bound keeps the index valid should the option turn up more often than it has
            // values.
            if (option == column_ && moved < columns_.size()) {
                const std::string& text = columns_[moved];
                const ColumnText split = SplitColumn(text);
                column.name = split.name;
                CheckName(dialect, column.name, "--column");
                const std::size_t typeAt = types_.size() == 1 ? 0 : moved;
                column.kind = types_.empty() ? fallback : ParseKind(types_[typeAt]);
                // The fallback passes this test, so only a --type that was given can fail it.
                if (function == CenturyFunction::kDtsTo2000 && column.kind != ColumnKind::kText) {
                    throw RunError::Usage("--column " + ShownValue(column.name) +
                                          ": DTSTo2000 takes a string, a column of text (--type text)");
                }
                if (const auto why = dialect.WhyNotAKind(column.kind)) {
                    throw RunError::Usage("--column " + ShownValue(column.name) + ": " + *why);
                }
                // A Number after the "@" goes before the command's. Its errors open with the
                // column as typed, to tell them from those of the command's own Number.
                const double own = split.numberText.empty()
                                       ? number
                                       : NumberArgument(split.numberText, numberAsGiven_,
                                                        "--column " + ShownValue(text) + ": ");
                column.movingCutoff = MovingCutoffYear(own);
                ++moved;
            } else if (option == keep_ && kept < kept_.size()) {
                // A kept name is taken whole: an "@" in it is not split off, as nothing is moved
                // here. No type is looked up for it either.
                column.name = kept_[kept++];
                column.kept = true;
                CheckName(dialect, column.name, "--keep");
            } else {
                continue;
            }
            // Looks at moved and kept columns alike, so a column cannot be both. The dialect
            // decides what is the same name; where it folds case, "Born" and "born" clash, and the
            // message then shows both spellings.
            for (const SqlColumn& earlier : columns) {
                if (dialect.SameName(earlier.name, column.name)) {
                    throw RunError::Usage("the column " + ShownValue(column.name) + " is given twice" +
                                          (earlier.name == column.name ? "" : " (as " + ShownValue(earlier.name) +
                                                                                  ": " + std::string(dialect.Name()) +
                                                                                  " folds the case of names)"));
                }
            }
            columns.push_back(std::move(column));
        }
        return columns;
    }

    std::string function_;
    std::string number_;
    std::string dialect_;
    std::string table_;
    std::string schema_;
    std::vector<std::string> columns_;
    std::vector<std::string> kept_;
    std::vector<std::string> types_;
    bool select_ = false;
    bool numberAsGiven_ = false;
    // These two point to options that belong to the CLI::App and serve only to be compared with
    // those parsed.
    const CLI::Option* column_ = nullptr;
    const CLI::Option* keep_ = nullptr;
};

}  // namespace

std::unique_ptr<Command> AddSqlCommand(CLI::App& app) {
    CLI::App* const command = app.add_subcommand(
        "sql", "Print SQL that moves a table's values in the database as the function would: by default a script "
               "that, in one transaction, counts the values of each column that would move and updates them, and no "
               "other; with --select, a query returning the rows moved");
    command->footer(ExitStatusText());
    AddHelpOption(*command, kSql);
    auto sql = std::make_unique<SqlCommand>(command);
    // Needs the options that the constructor above has added, so it cannot come earlier.
    CheckOptionsWired(*command, kSql);
    return sql;
}

}  // namespace ombrel::ufhost
