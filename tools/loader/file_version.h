// A loaded module's file version, as Windows shows it in the file's
// properties: the fixed part of its version resource.
#pragma once

#include <optional>
#include <string>

#include "tools/loader/loaded_module.h"

namespace ombrel::loader {

// "6.0.0.3", or nothing when the module carries no version resource. A
// Linux shared object has no such resource, so there it is always nothing.
std::optional<std::string> FileVersion(const LoadedModule& module);

}  // namespace ombrel::loader
