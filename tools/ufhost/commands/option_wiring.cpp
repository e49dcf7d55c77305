/*
 * Turns rows of the option table into CLI11 options. Each AddOption gets its row through RowFor,
 * which refuses a wrong command or kind of variable, and the options that take a value pass
 * through Finished. CLI11 writes into the caller's variables while it parses, so they must live
 * that long. A command adds its options, then calls CheckOptionsWired; Given and NumberGiven have
 * their use after parsing.
 */
#include "tools/ufhost/commands/option_wiring.h"

#include <stdexcept>

#include "tools/ufhost/parsing/number_option.h"

namespace ombrel::ufhost {

namespace {

// The row of an option that `command` takes, of the kind asked for.
const OptionDefinition& RowFor(UfhostCommand command, OptionName name, bool flag) {
    const OptionDefinition& row = Option(name);
    const std::string word(CommandWord(command));
    if (!row.TakenBy(command)) throw std::logic_error(row.flags + " is no option of " + word);
    // An empty value name means a flag, so the two must agree. --header wired to a string gives
    // true against false, and the error says "is a flag".
    if (row.valueName.empty() != flag) {
        throw std::logic_error(row.flags + (flag ? " takes a value" : " is a flag") + ", wired otherwise for " + word);
    }
    return row;
}

// The value's name, and whether the option must be given, as `command`
// takes it. An argument without a flag shows its own name.
CLI::Option* Finished(CLI::Option* option, const OptionDefinition& row, UfhostCommand command) {
    if (row.RequiredBy(command)) option->required();
    if (!row.Positional()) option->type_name(row.ValueNameFor(command));
    return option;
}

// The name that CLI11 finds an option by: its long flag, or its own name.
std::string Found(const OptionDefinition& row) { return row.Flags().back(); }

}  // namespace

CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, bool& into) {
    const OptionDefinition& row = RowFor(command, name, true);
    return app.add_flag(row.flags, into, row.HelpFor(command));
}

CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, std::string& into) {
    const OptionDefinition& row = RowFor(command, name, false);
    // `many` marks only arguments without a flag; for one that may be repeated, such as -c, the
    // caller has to pick the list overload.
    if (row.many) throw std::logic_error(row.flags + " takes several values, wired for one");
    return Finished(app.add_option(row.flags, into, row.HelpFor(command)), row, command);
}

CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, std::vector<std::string>& into) {
    const OptionDefinition& row = RowFor(command, name, false);
    CLI::Option* const option = Finished(app.add_option(row.flags, into, row.HelpFor(command)), row, command);
    // Each -c or -f one value: "-f %d/%m/%Y FILE" leaves FILE an input.
    if (!row.Positional()) option->allow_extra_args(false);
    return option;
}

CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name,
                       const std::function<void(const std::string&)>& into) {
    const OptionDefinition& row = RowFor(command, name, false);
    return Finished(app.add_option_function<std::string>(row.flags, into, row.HelpFor(command)), row, command);
}

void AddHelpOption(CLI::App& app, UfhostCommand command) {
    const OptionDefinition& row = RowFor(command, OptionName::kHelp, true);
    // A CLI11 app starts with a help flag of its own; this call replaces it, so help counts once
    // in CheckOptionsWired.
    app.set_help_flag(row.flags, row.HelpFor(command));
}

void AddVersionOption(CLI::App& app, const std::string& version) {
    const OptionDefinition& row = RowFor(kUfhost, OptionName::kVersion, true);
    app.set_version_flag(row.flags, version, row.HelpFor(kUfhost));
}

// The option must have been added to `app`: CLI11 throws for a name it does not know.
std::size_t Given(const CLI::App& app, OptionName name) { return app.count(Found(Option(name))); }

std::uint64_t NumberGiven(OptionName name, const std::string& text) {
    const OptionDefinition& row = Option(name);
    if (!row.range) throw std::logic_error(row.flags + " takes no number");
    // The range check lets callers narrow the result: at most 1024 for --jobs fits an unsigned.
    return NumberOption(row.Flags().back(), text, *row.range);
}

void CheckOptionsWired(const CLI::App& app, UfhostCommand command) {
    const std::string word(CommandWord(command));
    std::size_t rows = 0;
    for (const OptionDefinition& row : OptionTable()) {
        if (!row.TakenBy(command)) continue;
        ++rows;
        if (app.get_option_no_throw(Found(row)) == nullptr) {
            throw std::logic_error(word + " does not wire its option " + row.flags);
        }
    }
    // Every row was found above, so equal counts leave no room for an extra option. For `list`
    // both are 1, the help flag.
    if (app.get_options().size() != rows) throw std::logic_error(word + " has an option that the option table lacks");
}

}  // namespace ombrel::ufhost
