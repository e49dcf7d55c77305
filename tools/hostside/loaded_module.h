// The module as the host sees it: loaded by file name at run time, entry
// points found by their exported names.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ombrel::hostside {

class LoadedModule {
public:
    explicit LoadedModule(const std::string& path) : handle_(Open(path)) {
        if (handle_ == nullptr) {
            error_ = LoaderError();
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
    static HMODULE Open(const std::string& path) { return LoadLibraryA(path.c_str()); }
#else
    static void* Open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
#endif

#if defined(_WIN32)
    static std::string LoaderError() {
        const DWORD code = GetLastError();
        char* text = nullptr;
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
            0, reinterpret_cast<char*>(&text), 0, nullptr);
        std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
        if (text != nullptr) LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
            message.pop_back();
        }
        return (message.empty() ? "error" : message) + " (" + std::to_string(code) + ")";
    }
#else
    static std::string LoaderError() {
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

}  // namespace ombrel::hostside
