// A command's options wired into CLI11 from the option table: the flags, the
// value's name and the help as the table gives them for that command. Each
// command hands over the variable that each of its options goes into.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/ufhost/commands/option_table.h"

namespace ombrel::ufhost {

// Adds option `name` to `app`, which is `command`, read into `into`: a flag
// into a bool, an option of one value into a string, one that may be given
// several times into a list, each value in turn into a function. Throws
// std::logic_error for an option that the table does not give `command`, or
// a variable of the wrong kind.
CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, bool& into);
CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, std::string& into);
CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name, std::vector<std::string>& into);
CLI::Option* AddOption(CLI::App& app, UfhostCommand command, OptionName name,
                       const std::function<void(const std::string&)>& into);

// -h/--help, first of a command's options; and --version, ufhost's own,
// which shows `version`.
void AddHelpOption(CLI::App& app, UfhostCommand command);
void AddVersionOption(CLI::App& app, const std::string& version);

// How many times the parsed command line gave the option.
std::size_t Given(const CLI::App& app, OptionName name);

// The number that `text` gives for option `name`, within the row's range;
// RunError::Usage, naming the option, for one that is none or outside it.
std::uint64_t NumberGiven(OptionName name, const std::string& text);

// Once a command's options are added: std::logic_error unless `app` holds
// every option that the table gives `command`, and no other.
void CheckOptionsWired(const CLI::App& app, UfhostCommand command);

}  // namespace ombrel::ufhost
