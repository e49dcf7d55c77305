// A command that needs the module: the module loaded as the host loads it,
// and one report job announced around the command's work, as a host does.
#pragma once

#include <functional>

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/session/module_session.h"

namespace ombrel::ufhost {

// Runs `work` with the module that `global` names (by default the one
// beside this program) inside a job, and ends the job however `work` ends.
// RunError::Usage when the module cannot be loaded.
int RunWithModule(const GlobalOptions& global, const std::function<int(const ModuleSession&)>& work);

}  // namespace ombrel::ufhost
