// ufhost sql: a function's move as SQL for the database that holds the
// values, instead of a run of map over an export.
#pragma once

#include <memory>

#include "tools/ufhost/commands/command.h"

namespace ombrel::ufhost {

std::unique_ptr<Command> AddSqlCommand(CLI::App& app);

}  // namespace ombrel::ufhost
