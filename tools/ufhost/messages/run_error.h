// How a ufhost run ends: the exit statuses, declared here once, and the one
// error type, which carries its status and its message (with the system's
// reason where there is one). A layer throws RunError; main alone turns it
// into a message on standard error and the status.
#pragma once

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A run that a signal ends writes out what it has converted, says so, and
// then ends by that same signal: a shell shows 128 plus its number.
struct ExitStatus {
    int status;
    std::string_view meaning;
};
inline constexpr std::array<ExitStatus, 7> kExitStatuses{{
    {kExitSuccess, "success"},
    {kExitFailed, "a call or a value failed, or reading an input or writing the output failed on the way"},
    {kExitUsage,
     "the command line cannot run: a fault in it or in a literal, or a module or input file that cannot be opened or "
     "read"},
    {129, "ended by SIGHUP (its terminal went away), after writing out what it had converted"},
    {130, "interrupted by SIGINT (Ctrl-C), after writing out what it had converted"},
    {141, "ended by SIGPIPE: whatever read its standard output stopped reading"},
    {143, "ended by SIGTERM, after writing out what it had converted"},
}};

// "Exit status: 0 success; 1 ...; 143 ...", for --help.
inline std::string ExitStatusText() {
    std::string text = "Exit status:";
    const char* separator = " ";
    for (const ExitStatus& entry : kExitStatuses) {
        text += separator + std::to_string(entry.status) + " " + std::string(entry.meaning);
        separator = "; ";
    }
    return text + ".";
}

namespace run_error_detail {
// strerror_r comes in two kinds: the GNU one returns the text, which may lie
// in the buffer or not; the POSIX one fills the buffer and returns 0.
inline const char* ReasonText(const char* text, const char* /*buffer*/) { return text; }
inline const char* ReasonText(int status, const char* buffer) { return status == 0 ? buffer : nullptr; }
}  // namespace run_error_detail

// An errno value in the C library's words. Through the buffer of the call,
// never strerror's own, which a thread beside this one may be filling.
inline std::string SystemReason(int error) {
    char buffer[256] = {};
#ifdef _WIN32
    const char* const text = strerror_s(buffer, sizeof buffer, error) == 0 ? buffer : nullptr;
#else
    const char* const text = run_error_detail::ReasonText(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
    return text != nullptr ? std::string(text) : "error " + std::to_string(error);
}

class RunError : public std::runtime_error {
public:
    RunError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}

    // The command line, a literal, the module or an input cannot be used.
    static RunError Usage(const std::string& message) { return {kExitUsage, message}; }
    // A call or a value failed, or a run could not finish.
    static RunError Failed(const std::string& message) { return {kExitFailed, message}; }
    // "WHAT: REASON", the system's reason for errno `error`.
    static RunError System(int status, const std::string& what, int error) {
        return {status, what + ": " + SystemReason(error)};
    }
    // The output, by the name messages give it, could not be written.
    static RunError CannotWrite(int error, const std::string& name = "<stdout>") {
        return System(kExitFailed, name + ": cannot write", error);
    }

    int Status() const noexcept { return status_; }

private:
    int status_;
};

}  // namespace ombrel::ufhost
