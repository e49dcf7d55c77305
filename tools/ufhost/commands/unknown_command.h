// The first word of a command line that stands where a command belongs but
// names none, so that the message can name it: the parser alone would say
// only that a command is required.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace ombrel::ufhost {

// The options, and which of them take a value, are the parser's own; short
// ones may stand together (-qm PATH) and a value may follow at once (-mPATH).
// An option the parser does not know before the command is left to it to
// name.
std::optional<std::string> UnknownCommand(const CLI::App& app, int argc, char** argv);

}  // namespace ombrel::ufhost
