/*
 * Lets the system format and allocate the message, copies it, trims its end and converts it to
 * UTF-8.
 */
#include "tools/platform/system_message.h"

#if defined(_WIN32)
#include <windows.h>

#include "tools/platform/wide_text.h"

namespace ombrel::platform {

std::string SystemMessage(unsigned long code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer in text, hence the cast of its
    // address and the LocalFree once the words are copied.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' ||
                              words.back() == L' ')) {
        words.pop_back();
    }
    return words.empty() ? "system error " + std::to_string(code) : Utf8Text(words);
}

}  // namespace ombrel::platform
#endif
