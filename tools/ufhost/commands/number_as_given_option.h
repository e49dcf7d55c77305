// --number-as-given, for every command that takes a Number (map, sql, scan,
// call): a Number that reads as a year is taken as it is, not refused.
// NumberArgument holds the rule; this is its one switch.
#pragma once

#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

// Adds --number-as-given to `command`, to set `asGiven`; the option it adds.
CLI::Option* AddNumberAsGivenOption(CLI::App& command, bool& asGiven);

}  // namespace ombrel::ufhost
