// Where a host-side program finds the module by default: beside itself.
#pragma once

#include <string>

namespace ombrel::hostside {

// Ombrel.dll, or libOmbrel.so on Linux, in this program's own folder.
std::string ModuleBesideThisProgram();

}  // namespace ombrel::hostside
