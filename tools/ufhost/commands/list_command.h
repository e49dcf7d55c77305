// ufhost list: the module's path, its version and its catalogue, each text
// exactly as the module hands it out.
#pragma once

#include <memory>

#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

std::unique_ptr<Command> AddListCommand(CLI::App& app);

}  // namespace ombrel::ufhost
