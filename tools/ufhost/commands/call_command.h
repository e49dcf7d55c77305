// ufhost call: one formula call written as text, made through host-built
// records, and its result printed as the host shows it.
#pragma once

#include <memory>

#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

std::unique_ptr<Command> AddCallCommand(CLI::App& app, GlobalOptions& global);

}  // namespace ombrel::ufhost
