// The module as the host sees it: loaded by file name at run time, entry
// points found by their exported names.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>

#include "tools/platform/system_message.h"
#include "tools/platform/wide_text.h"
#else
#include <dlfcn.h>
#endif

namespace ombrel::loader {

class LoadedModule {
public:
    explicit LoadedModule(const std::string& path) : handle_(Open(path)) {
        if (handle_ == nullptr) {
            error_ = LoaderError(path);
        }
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    ~LoadedModule() {
        if (handle_ != nullptr) {
#if defined(_WIN32)
            FreeLibrary(handle_);
#else
            dlclose(handle_);
#endif
        }
    }

    bool Loaded() const { return handle_ != nullptr; }

#if defined(_WIN32)
    // For the system's questions about the loaded file; null if not loaded.
    HMODULE Handle() const { return handle_; }
#endif

    // Why the module did not load, in the loader's own words.
    const std::string& Error() const { return error_; }

    // The address of an exported name, or null.
    template <typename Function>
    Function Find(const char* name) const {
        if (handle_ == nullptr) {
            return nullptr;
        }
#if defined(_WIN32)
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle_, name)));
#else
        return reinterpret_cast<Function>(dlsym(handle_, name));
#endif
    }

private:
#if defined(_WIN32)
    // By its UTF-16 name: the ANSI call would lose every character outside
    // the code page.
    static HMODULE Open(const std::string& path) { return LoadLibraryW(platform::WideText(path).c_str()); }
#else
    static void* Open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
#endif

#if defined(_WIN32)
    // The system's message, with the file's name where it has a place for
    // one ("%1 is not a valid Win32 application", "Bad EXE format for %1"):
    // asked without inserts, which could not be filled safely, and filled
    // here.
    static std::string LoaderError(const std::string& path) {
        const DWORD code = GetLastError();
        // The loader's words may hold an insert for the file's name.
        std::string message = platform::SystemMessage(code);
        for (std::size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1", at + path.size())) {
            message.replace(at, 2, path);
        }
        return message + " (" + std::to_string(code) + ")";
    }
#else
    static std::string LoaderError(const std::string& /*path*/) {
        const char* text = dlerror();  // NOLINT(concurrency-mt-unsafe): read at once, on the loading thread
        return text != nullptr ? text : "unknown loader error";
    }
#endif

#if defined(_WIN32)
    HMODULE handle_ = nullptr;
#else
    void* handle_ = nullptr;
#endif
    std::string error_;
};

}  // namespace ombrel::loader
