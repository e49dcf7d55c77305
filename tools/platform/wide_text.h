// Text between the program's UTF-8 and the UTF-16 of the Windows system
// calls. Every name that reaches the system (a file, the module, the
// command line) passes through here, so that a name outside the ANSI code
// page reaches the file it names instead of one with '?' in its place.
#pragma once

#if defined(_WIN32)
#include <string>

namespace ombrel::platform {

// UTF-8 as UTF-16; a byte that is no part of a UTF-8 sequence becomes
// U+FFFD, as the system's converter makes it.
std::wstring WideText(const std::string& text);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Text(const std::wstring& text);

}  // namespace ombrel::platform
#endif
