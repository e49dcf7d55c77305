// The Windows system's own words for one of its error codes, as every
// message of the loader and of ufhost gives them: in UTF-8, without the
// full stop and line end that the system puts after them.
#pragma once

#if defined(_WIN32)
#include <string>

namespace ombrel::platform {

// "The system cannot find the file specified", or "system error N" for a
// code the system has no words for. An insert (%1) is left as it stands.
std::string SystemMessage(unsigned long code);

}  // namespace ombrel::platform
#endif
