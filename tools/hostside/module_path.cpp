/*
 * Takes the running program's path from the system, cuts it after the last separator and appends
 * the module's file name.
 */
#include "tools/hostside/module_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ombrel::hostside {

std::string ModuleBesideThisProgram() {
#if defined(_WIN32)
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A length of 0 is a failure and MAX_PATH a path cut short. Both leave self empty, so the bare
    // file name is returned.
    const std::string self(buffer, length > 0 && length < MAX_PATH ? length : 0);
    const auto slash = self.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "Ombrel.dll";
#else
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    const std::string self(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    const auto slash = self.rfind('/');
    return (slash == std::string::npos ? std::string("./") : self.substr(0, slash + 1)) + "libOmbrel.so";
#endif
}

}  // namespace ombrel::hostside
