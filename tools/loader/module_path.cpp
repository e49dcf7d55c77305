#include "tools/loader/module_path.h"

#if defined(_WIN32)
#include <windows.h>

#include "tools/platform/wide_text.h"
#else
#include <unistd.h>
#endif

namespace ombrel::loader {

std::string ModuleBesideThisProgram() {
#if defined(_WIN32)
    // By its UTF-16 name, asked again with more room while it is cut short:
    // a folder's name outside the ANSI code page, or longer than MAX_PATH,
    // still leads to the module.
    std::wstring wide(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
        if (length < wide.size() || wide.size() >= 32768) break;
        wide.resize(wide.size() * 2);
    }
    wide.resize(length < wide.size() ? length : 0);
    const std::string self = platform::Utf8Text(wide);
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

std::string NamedModulePath(const std::string& name) {
#if defined(_WIN32)
    const std::wstring wide = platform::WideText(name);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        // None for a name the system cannot make a path of: the loader then
        // fails on the name itself, by a path all the same.
        if (length == 0) return ".\\" + name;
        if (length < full.size()) {
            full.resize(length);
            return platform::Utf8Text(full);
        }
        full.resize(length);
    }
#else
    return name.find('/') == std::string::npos ? "./" + name : name;
#endif
}

}  // namespace ombrel::loader
