// ufhost's options, one row each: the flags, the value's name, the help for
// each command that takes it, and the default where there is one. The
// commands wire their options from here (option_wiring.h), so that --help
// says what the table says; the manual's OPTIONS and the README are checked
// against it by a test.
//
// A new option is a member of OptionName; a row in option_table.cpp with
// the commands that take it and its phrases; an AddOption call in each of
// those commands for the variable it goes into (a command that lacks one
// refuses to start: CheckOptionsWired); and an entry under OPTIONS in
// ufhost.1, its tag the flags and the value's name, its words holding the
// row's phrases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/parsing/number_option.h"

namespace ombrel::ufhost {

// The commands, as a set: an option may belong to several. kUfhost is ufhost
// itself, before any command.
enum UfhostCommand : unsigned {
    kUfhost = 1U << 0,
    kList = 1U << 1,
    kCall = 1U << 2,
    kMap = 1U << 3,
    kScan = 1U << 4,
    kSql = 1U << 5,
};

// The name of a command, as the command line gives it: "ufhost" for ufhost.
std::string_view CommandWord(UfhostCommand command);

enum class OptionName : std::uint8_t {
    kHelp,
    kVersion,
    kModule,
    kDateFormat,
    kQuiet,
    kExpression,
    kFunction,
    kNumberArgument,
    kOutput,
    kInPlace,
    kNoWait,
    kFollowSymlinks,
    kSplitLinks,
    kBackup,
    kDryRun,
    kStrings,
    kBy,
    kWidth,
    kNumber,
    kToday,
    kJson,
    kNumberAsGiven,
    kMaxErrors,
    kFiles,
    kColumn,
    kDelimiter,
    kHeader,
    kFieldLimit,
    kJobs,
    kDialect,
    kTable,
    kSchema,
    kKeep,
    kType,
    kSelect,
};

// An option's help for some of the commands that take it, where they say
// different things of it (what -c means to map and to scan, and to sql,
// where its value is named otherwise and must be given).
struct OptionHelp {
    unsigned commands;  // UfhostCommand bits
    std::string text;   // "{default}" stands for the option's default, "{least}" and "{most}" for its range's ends
    std::string valueName{};  // empty: the row's
    bool required = false;    // these commands refuse to run without it
};

struct OptionDefinition {
    OptionName name;
    // As CLI11 takes them, "-c,--column"; for an argument that takes no
    // flag, its name alone ("files").
    std::string flags;
    // What the value is called, "COLUMNS"; empty for a flag. For an argument
    // without a flag, as the manual names it ("FILE").
    std::string valueName;
    unsigned commands;  // UfhostCommand bits: the commands that take it
    std::vector<OptionHelp> help;
    std::string defaultText;  // what "{default}" in the help stands for; empty: none
    // Words of the help that the manual's entry for the option holds too,
    // so that the two say the same of it; "{default}" as in the help.
    std::vector<std::string> phrases;
    bool required = false;  // to be given to every command that takes it
    bool many = false;      // an argument without a flag that takes any number of values
    std::optional<NumberRange> range = std::nullopt;  // for a number: the values it takes

    bool Positional() const { return flags.front() != '-'; }
    bool TakenBy(UfhostCommand command) const { return (commands & command) != 0; }
    // The flags one by one: {"-c", "--column"}.
    std::vector<std::string> Flags() const;
    // The help that `command` shows, its default and range in their places.
    std::string HelpFor(UfhostCommand command) const;
    // The value's name that `command` shows, and whether it must be given.
    std::string ValueNameFor(UfhostCommand command) const;
    bool RequiredBy(UfhostCommand command) const;
    // The phrases, the default and range in their places.
    std::vector<std::string> ManualPhrases() const;
    // `text` with the default and the range in their places.
    std::string Filled(std::string text) const;
};

// Every option. --help shows a command's in the order that the command adds
// them.
const std::vector<OptionDefinition>& OptionTable();

const OptionDefinition& Option(OptionName name);

}  // namespace ombrel::ufhost
