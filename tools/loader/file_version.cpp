/*
 * Gets the path of the loaded module from its handle, reads the version resource of the file there
 * and joins its four numbers with dots. Without Windows the answer is nothing.
 */
#include "tools/loader/file_version.h"

#if defined(_WIN32)
#include <windows.h>

#include <cstdio>
#include <vector>
#endif

namespace ombrel::loader {

#if defined(_WIN32)
std::optional<std::string> FileVersion(const LoadedModule& module) {
    // The file that was loaded, whatever path or search found it.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module.Handle(), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        // A length equal to the buffer's size means the path was cut short, so only a smaller one
        // ends the loop.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: ask again with room
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> data(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // fixed points into data, so data has to live until the numbers are written.
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr ||
        length < sizeof *fixed || fixed->dwSignature != VS_FFI_SIGNATURE) {
        return std::nullopt;
    }
    char text[48];
    static_cast<void>(std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
                                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                                    LOWORD(fixed->dwFileVersionLS)));
    return text;
}
#else
std::optional<std::string> FileVersion(const LoadedModule& /*module*/) { return std::nullopt; }
#endif

}  // namespace ombrel::loader
