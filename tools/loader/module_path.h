// Where a host-side program finds the module by default: beside itself.
#pragma once

#include <string>

namespace ombrel::loader {

// Ombrel.dll, or libOmbrel.so on Linux, in this program's own folder.
std::string ModuleBesideThisProgram();

// The module a user names, as a path that the loader takes as that file and
// looks for nowhere else: a name is a file's name from the current folder,
// as every other file named on a command line is. On Windows its full path
// (a bare or relative name would go through the loader's search order: the
// program's folder, the system's, the path); on Linux a bare name as
// ./NAME (dlopen searches for a name without a slash).
std::string NamedModulePath(const std::string& name);

}  // namespace ombrel::loader
