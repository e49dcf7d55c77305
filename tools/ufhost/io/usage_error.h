// How a ufhost run fails, and its exit statuses, the only ones it uses: 0
// success; 1 a formula call or a line of map failed, or reading or writing
// failed; 2 the command line cannot run: a fault in it or in a literal, or a
// module or input file that cannot be opened.
#pragma once

#include <stdexcept>
#include <string>

namespace ombrel::ufhost {

// The command line, a literal or the module is at fault: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A formula function reported failure: exit status 1. The words name the
// value and hold the module's own text, from its error-text entry point.
struct CallFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kExitCallFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace ombrel::ufhost
