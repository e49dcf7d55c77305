/*
 * Builds the rows that describe every option, once, and answers questions about a row for one
 * command. A row's command bits say who takes the option, while its help entries carry bits of
 * their own, so one row can speak differently to map, scan and sql. Texts keep their {default},
 * {least} and {most} markers in the table and are filled when a command asks for them, so a
 * default or a range is written in one place. A row or a help entry that is not there throws
 * std::logic_error, since the table is then wrong and not the user's command line.
 */
#include "tools/ufhost/commands/option_table.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "tools/ufhost/commands/map_report.h"
#include "tools/ufhost/survey/scan_json_keys.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/parsing/date_directives.h"

namespace ombrel::ufhost {

namespace {

// All six command bits, 63 together. A new command's bit has to join them: otherwise the help that
// `one` makes does not match that command, and HelpFor throws for it.
constexpr unsigned kEveryCommand = kUfhost | kList | kCall | kMap | kScan | kSql;
constexpr unsigned kReaders = kMap | kScan;

// Each row is an aggregate in the member order of OptionDefinition: name, flags, value name,
// commands, help, default, phrases, then `required` and `many` where they are true. Neighbouring
// strings swapped by mistake still compile. An empty value name is what makes the option a flag,
// which RowFor checks when it is wired.
std::vector<OptionDefinition> MakeTable() {
    using N = OptionName;
    std::vector<OptionDefinition> table;
    // Returns the row just stored, so that a range can be set on it in the same statement. The
    // reference holds only until the next `add`, which may move the rows to new storage.
    const auto add = [&table](OptionDefinition row) -> OptionDefinition& {
        return table.emplace_back(std::move(row));
    };
    // The same help for every command that takes the option.
    const auto one = [](std::string text) { return std::vector<OptionHelp>{{kEveryCommand, std::move(text)}}; };

    // The only row that `list` takes, so that command must end up with this one option and no
    // other.
    add({N::kHelp, "-h,--help", "", kEveryCommand, one("Print this help message and exit"), "",
         {"help message"}});
    add({N::kVersion, "--version", "", kUfhost, one("Display program version information and exit"), "",
         {"version information"}});
    // The default is only wording: the help reads "(default: the one beside this program)", and
    // ModuleToLoad makes the choice when no module is given.
    add({N::kModule, "-m,--module", "PATH", kUfhost | kCall | kMap, one("The module to load (default: {default})"),
         "the one beside this program", {"The module to load", "by default {default}"}});
    // The text of DateDirectivesHelp() is joined in while the table is built, so Filled also
    // replaces any marker that it holds.
    add({N::kDateFormat, "-f,--date-format", "FORMAT", kUfhost | kCall | kMap | kScan,
         one("How Dates are read and written (default: {default}), any other character literal: " +
             DateDirectivesHelp() +
             ". Names in any case; all but the year and the weekday written back as read. Given several times, "
             "a value is read by the first format that reads it, and written back in that one"),
         "%Y-%m-%d", {"How Dates are read and written", "The default is {default}"}});
    add({N::kQuiet, "-q,--quiet", "", kUfhost | kMap, one("map shows no progress and no summary"), "",
         {"map shows no progress and no summary"}});

    add({N::kExpression, "expression", "NAME(ARGUMENT, NUMBER)", kCall,
         one("NAME(ARGUMENT, NUMBER): a Date as YYYY-MM-DD (or in --date-format) or Date(y, m, d), a String in "
             "double quotes with \\\" \\\\ \\t escapes; a Number such as 50, 49.99, 1e10, 0x10, inf or nan"),
         "", {}, true});
    // Two entries, because sql takes no --date-format and its help must not point there.
    add({N::kFunction, "function", "FUNCTION", kMap | kSql,
         {{kMap, "DateTo2000 (values are dates, YYYY-MM-DD or in --date-format) or DTSTo2000"},
          {kSql, "DateTo2000 or DTSTo2000"}},
         "", {}, true});
    // map and sql take the Number as this required argument, scan as the optional --number of
    // another row. No command takes both, so the two names never meet in one CLI11 app.
    add({N::kNumberArgument, "number", "NUMBER", kMap | kSql, one("The Number argument: 50 for the cutoff year 1950"),
         "", {}, true});

    add({N::kOutput, "-o,--output", "FILE", kMap,
         one("Write to FILE, which is replaced only once every input is read and all is written, by a new file "
             "synced to the disk, with its mode and owner; FILE may be an input, and is then replaced only if it "
             "did not change while it was read"),
         "", {"only once every input"}});
    // The other flags are named here in plain words. Filled replaces markers only, so renaming
    // --no-wait, --follow-symlinks or --split-links means changing this text too.
    add({N::kInPlace, "-i,--in-place", "", kMap,
         one("Rewrite each FILE in place, one by one, each with its own header: a new file beside it, synced to "
             "the disk, takes its place once it is read and written to its end, with its mode and owner, if it "
             "did not change while it was read; a run holds a lock on the file meanwhile, which a second run "
             "waits for (see --no-wait); a link is refused (see --follow-symlinks, --split-links)"),
         "", {"each FILE in place", "each with its own header"}});
    // That the option goes with --in-place is said in words alone, here and in the rows after it:
    // a row has no member that ties one option to another.
    add({N::kNoWait, "--no-wait", "", kMap,
         one("With --in-place, leave a file that another run is converting as it was (exit status 1), instead of "
             "waiting for that run to finish with it"),
         "", {"With --in-place", "a file that another run is converting"}});
    add({N::kFollowSymlinks, "--follow-symlinks", "", kMap,
         one("With --in-place, rewrite the file that a symbolic link names, in its own folder, and keep the link; "
             "without this a link is refused"),
         "", {"With --in-place", "symbolic link"}});
    add({N::kSplitLinks, "--split-links", "", kMap,
         one("With --in-place, rewrite a file that has other names (hard links): the name given comes to name the "
             "converted file, the others keep the old bytes; without this such a file is refused"),
         "",
         {"With --in-place", "a file that has other names (hard links)",
          "the name given comes to name the converted file"}});
    add({N::kBackup, "--backup", "SUFFIX", kMap,
         one("With --in-place, keep each FILE as it was under its name with SUFFIX added"), "",
         {"With --in-place", "under its name with SUFFIX added"}});
    add({N::kDryRun, "--dry-run", "", kMap,
         one("Write nothing: tell for each input and column what the run would do (the values it moves, the years "
             "after the move, how many the move puts after today, the failures by why), and end with the run's "
             "exit status"),
         "", {"what the run would do"}});

    // A flag can have a default text too: here it tells what the values are when the flag is
    // absent.
    add({N::kStrings, "-s,--strings", "", kScan,
         one("The values are date-time strings as DTSTo2000 takes them, each year its first four characters "
             "(default: {default})"),
         "Dates, YYYY-MM-DD or in --date-format", {"date-time strings"}});
    add({N::kBy, "--by", "decade|year", kScan, one("The histogram's bars: decade or year (default: {default})"),
         "decade", {"histogram", "{default} (the default)"}});
    // The range set below serves twice: it fills the help, "from 20 to 1000", and NumberGiven
    // holds the user's number to it. The default is wording and lies outside that check.
    add({N::kWidth, "--width", "N", kScan,
         one("The histogram's width in columns, from {least} to {most} (default: {default})"),
         "the terminal's, or 80 when the output is no terminal", {"from {least} to {most}"}})
        .range = NumberRange{20, 1000, "a number of columns"};
    add({N::kNumber, "-n,--number", "NUMBER", kScan,
         one("Show what this Number does besides: the values it moves, the earliest and latest year after the "
             "move, and how many the move puts after today"),
         "", {"what this Number does besides: the values it moves"}});
    // Each command has an entry because the day matters beside a different option: --dry-run for
    // map, --number for scan.
    add({N::kToday, "--today", "YYYY-MM-DD", kMap | kScan,
         {{kMap, "With --dry-run, the day after which a moved date is in the future (default: {default})"},
          {kScan, "With --number, the day after which a moved date is in the future (default: {default})"}},
         "today", {"the day after which"}});
    add({N::kJson, "--json", "", kScan, one(ScanJsonHelp()), "", {"one JSON object"}});
    // AddNumberAsGivenOption adds this flag with its own copy of these words and does not read the
    // row, so a change to the flag or its help belongs in both places. CheckOptionsWired still
    // expects the flag in all four commands.
    add({N::kNumberAsGiven, "--number-as-given", "", kMap | kScan | kCall | kSql,
         one("Take a Number from 100 to 9999 as it is: without this, such a Number reads as a year (1950 for 50) "
             "and is refused"),
         "", {"a Number from 100 to 9999 as it is"}});
    // 0 has to be in the range, since it asks for all failures. The upper end is 2^63 - 1; the
    // help has no {most} marker, so it is not shown. The default follows the constant of
    // FailureLog.
    add({N::kMaxErrors, "--max-errors", "N", kMap,
         one("Report at most this many failures, then their total (default: {default}; 0 reports all)"),
         std::to_string(FailureLog::kDefaultMostShown), {"default {default}; 0 reports all"}})
        .range = NumberRange{0, 9223372036854775807, "a number of failures"};

    // The inputs and how they are read: map and scan read them alike.
    add({N::kFiles, "files", "FILE", kReaders,
         one("The inputs, read in turn; - for standard input (default: {default})"), "standard input", {},
         false, true});
    // sql's entry carries a value name and `true` for required: there -c shows COLUMN[@NUMBER] and
    // must be given, while map and scan show the row's COLUMNS and run without it.
    add({N::kColumn, "-c,--column", "COLUMNS", kReaders | kSql,
         {{kMap, "Rewrite only these fields of each CSV record (RFC 4180): a list of field numbers from 1 and, with "
                 "--header, names the header gives them; after =, date formats for them (F1|F2); a column may end in "
                 "@NUMBER, its own Number; may be given several times"},
          {kScan, "Read these fields of each CSV record (RFC 4180), as map takes them, with a report for each: a list "
                  "of field numbers from 1 and, with --header, names the header gives them; after =, date formats for "
                  "them (F1|F2); a column may end in @NUMBER, its own Number, whose effect its report shows"},
          {kSql,
           "A column whose values move; @NUMBER after it, its own Number (a name holding \"@\" ends in one more "
           "\"@\", with or without a Number); may be given several times",
           "COLUMN[@NUMBER]", true}},
         "", {"list of field numbers", "its own Number"}});
    // The user types a backslash and a t, two characters; CheckReadingOptions turns just that pair
    // into a tab before it asks for a length of one.
    add({N::kDelimiter, "-d,--delimiter", "C", kReaders,
         one("The CSV field delimiter (default: {default}); \\t for a tab"), ",", {"The CSV field delimiter"}});
    add({N::kHeader, "-H,--header", "", kReaders,
         {{kMap, "Each input's first CSV record is a header and passes through untouched"},
          {kScan, "Each input's first CSV record is a header, which holds no value"}},
         "", {"Each input's first CSV record is a header"}});
    // The range starts at 1 because a limit of 0 is refused, by CheckReadingOptions as well. The
    // default is taken from CsvReader, so the help follows that constant.
    add({N::kFieldLimit, "--field-limit", "BYTES", kReaders,
         one("The most bytes of a line, a CSV record's line or a quoted CSV field that is read as a value; a "
             "longer one passes through unchanged, and fails (default: {default})"),
         std::to_string(CsvReader::kDefaultFieldLimit),
         {"The most bytes of a line", "passes through unchanged, and fails",
          "default {default}, from {least} to {most}"}})
        .range = NumberRange{1, 2147483647, "a number of bytes"};
    // The default put in words is worked out in ReadingOptionsWiring::Take: one job when columns
    // are chosen and the caller does not ask for every processor, otherwise ProcessCores(). A
    // change there needs this text changed as well.
    add({N::kJobs, "-j,--jobs", "N", kReaders,
         one("Convert (map) or count (scan) the values on N threads, the output and messages the same as with "
             "one (default: {default})"),
         "the processors this process may use, but one for scan's and --dry-run's CSV records",
         {"the values on N threads, from {least} to {most}"}})
        .range = NumberRange{1, 1024, "a number of jobs"};
    add({N::kNull, "--null", "TEXT", kReaders,
         one("A value that is exactly TEXT counts as empty and passes through as it was, such as \\N or NULL; may "
             "be given several times"),
         "", {"counts as empty", "passes through as it was"}});
    add({N::kEscape, "--escape", "C", kReaders,
         one("In CSV records, C takes the character after it as it is, a quote, a delimiter or a line's end among "
             "them (\\\" is a quote), as MySQL writes with ESCAPED BY; every byte is kept"),
         "", {"takes the character after it as it is", "ESCAPED BY"}});
    add({N::kLenientQuotes, "--lenient-quotes", "", kReaders,
         one("Inside a quoted CSV field, a quote that is not followed by the delimiter, the line's end or another "
             "quote is one of the field's bytes; every byte is kept"),
         "", {"a quote that is not followed by the delimiter, the line's end or another quote is one of the field's bytes"}});

    // sql's: the table in the database, and the SQL to print.
    add({N::kDialect, "--dialect", "D", kSql,
         one("The engine that runs the SQL: sqlite, postgresql, mysql (MySQL and MariaDB) or duckdb"), "",
         {"engine that runs the SQL"}, true});
    // Required by the row itself, as sql is the only command that takes it; -c needs the mark on
    // one entry instead.
    add({N::kTable, "-t,--table", "TABLE", kSql,
         one("The table, quoted as the dialect quotes names; SCHEMA.TABLE names its schema too, split at the first "
             "\".\" unless --schema is given"),
         "", {"the first \".\" unless --schema is given"}, true});
    add({N::kSchema, "--schema", "SCHEMA", kSql,
         one("The table's schema (MySQL: its database); -t is then the table alone"), "", {"-t is then the table"}});
    add({N::kKeep, "-k,--keep", "COLUMN", kSql,
         one("With --select, a column that the query returns as it is, in its place among the -c columns; may be "
             "given several times"),
         "", {"a column that the query returns as it is, in its place among the -c columns"}});
    // The default depends on the function and the dialect, so this is a description and not a
    // value that could be parsed as a KIND.
    add({N::kType, "--type", "KIND", kSql,
         one("What the columns hold: text, date, timestamp or timestamptz; once for every column, or once for each "
             "-c in turn (default: {default})"),
         "date for DateTo2000, text for DTSTo2000 and in SQLite",
         {"text, date, timestamp or timestamptz", "once for each -c in turn"}});
    add({N::kSelect, "--select", "", kSql,
         one("Print one query returning the rows with the values moved, instead of the script that counts them and "
             "updates the table in one transaction"),
         "", {"the rows with the values moved"}});
    return table;
}

// Puts `by` in place of each `marker`. The marker must not be empty: find would then match at
// every position and the loop would not end.
std::string Replaced(std::string text, std::string_view marker, const std::string& by) {
    // The search goes on behind the inserted text, so a `by` that holds the marker is not replaced
    // again without end. For "{default} (the default)" and "decade", the nine characters at 0 go
    // and the next search starts at 6.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size())) {
        text.replace(at, marker.size(), by);
    }
    return text;
}

}  // namespace

// Takes one command, not a set. The switch has no default case, which lets a compiler warn when a
// new enumerator is left out.
std::string_view CommandWord(UfhostCommand command) {
    switch (command) {
    case kUfhost: return "ufhost";
    case kList: return "list";
    case kCall: return "call";
    case kMap: return "map";
    case kScan: return "scan";
    case kSql: return "sql";
    }
    // Reached by a value that is no single command, such as kMap | kScan, which is 24.
    return "";
}

// Splits at the commas, keeping the order. "-c,--column" gives "-c" from 0 to 2, then "--column"
// from 3 to 11, and start 12 ends the loop. There is always at least one piece, so callers may
// take back(), which is the long flag where a row has both.
std::vector<std::string> OptionDefinition::Flags() const {
    std::vector<std::string> each;
    for (std::size_t start = 0; start <= flags.size();) {
        // find gives npos for the last piece; min brings it down to the end of the text, so that
        // comma + 1 cannot wrap round to 0.
        const std::size_t comma = std::min(flags.find(',', start), flags.size());
        each.push_back(flags.substr(start, comma - start));
        start = comma + 1;
    }
    return each;
}

// Without a default text, {default} is replaced by nothing; without a range, {least} and {most}
// stay as they stand. The default goes in first, so markers inside it would be filled too. For
// --jobs, "from {least} to {most}" becomes "from 1 to 1024".
std::string OptionDefinition::Filled(std::string text) const {
    text = Replaced(std::move(text), "{default}", defaultText);
    if (range) {
        text = Replaced(std::move(text), "{least}", std::to_string(range->least));
        text = Replaced(std::move(text), "{most}", std::to_string(range->most));
    }
    return text;
}

// The first entry with the command's bit wins. An entry made by `one` matches every command, even
// one that does not take the option, so this is no test of membership: RowFor asks TakenBy first.
std::string OptionDefinition::HelpFor(UfhostCommand command) const {
    const auto each = std::find_if(help.begin(), help.end(), [command](const OptionHelp& h) {
        return (h.commands & command) != 0;
    });
    if (each == help.end()) throw std::logic_error(flags + " has no help for " + std::string(CommandWord(command)));
    return Filled(each->text);
}

// Passes over matching entries that name no value, and falls back to the row's name.
std::string OptionDefinition::ValueNameFor(UfhostCommand command) const {
    const auto each = std::find_if(help.begin(), help.end(), [command](const OptionHelp& h) {
        return (h.commands & command) != 0 && !h.valueName.empty();
    });
    return each == help.end() ? valueName : each->valueName;
}

// One matching entry that says so is enough, wherever it stands in the list.
bool OptionDefinition::RequiredBy(UfhostCommand command) const {
    return required || std::any_of(help.begin(), help.end(), [command](const OptionHelp& h) {
               return (h.commands & command) != 0 && h.required;
           });
}

// Filled like the help, so that both show the same numbers: --field-limit's last phrase ends in
// "from 1 to 2147483647".
std::vector<std::string> OptionDefinition::ManualPhrases() const {
    std::vector<std::string> each;
    std::transform(phrases.begin(), phrases.end(), std::back_inserter(each),
                   [this](const std::string& phrase) { return Filled(phrase); });
    return each;
}

// Built on the first call, which the language makes safe between threads, and unchanged
// afterwards, so references to its rows stay valid until the program ends.
const std::vector<OptionDefinition>& OptionTable() {
    static const std::vector<OptionDefinition> table = MakeTable();
    return table;
}

// Searches by name, so the order of the rows does not matter; were two rows to share a name, the
// first would hide the other.
const OptionDefinition& Option(OptionName name) {
    const std::vector<OptionDefinition>& table = OptionTable();
    const auto row =
        std::find_if(table.begin(), table.end(), [name](const OptionDefinition& each) { return each.name == name; });
    // Reached when a member of OptionName was added without its row.
    if (row == table.end()) throw std::logic_error("an option without a row in the option table");
    return *row;
}

}  // namespace ombrel::ufhost
