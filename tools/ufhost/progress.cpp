#include "tools/ufhost/progress.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#define ombrel_isatty _isatty
#define ombrel_fileno _fileno
#else
#include <unistd.h>
#define ombrel_isatty isatty
#define ombrel_fileno fileno
#endif

#include "tools/ufhost/output.h"

namespace ombrel::ufhost {

namespace {

// Whether both streams are terminals, and the same one.
bool SameTerminal(std::FILE* a, std::FILE* b) {
    if (ombrel_isatty(ombrel_fileno(a)) == 0 || ombrel_isatty(ombrel_fileno(b)) == 0) return false;
#if defined(_WIN32)
    return true;  // one console per process
#else
    struct stat first {};
    struct stat second {};
    return fstat(fileno(a), &first) == 0 && fstat(fileno(b), &second) == 0 && first.st_rdev == second.st_rdev;
#endif
}

}  // namespace

Progress::Progress(std::FILE* errors, std::FILE* output, std::int64_t totalBytes, bool quiet)
    : errors_(errors),
      terminal_(!quiet && ombrel_isatty(ombrel_fileno(errors)) != 0 && !SameTerminal(errors, output) ? errors
                                                                                                       : nullptr),
      totalBytes_(totalBytes) {}

void Progress::Clear() {
    if (shown_) {
        // Progress is a courtesy: a terminal that takes no more is no fault of the run.
        static_cast<void>(std::fputs("\r\033[K", terminal_));
        shown_ = false;
    }
}

void Progress::Message(const std::string& text) {
    Clear();
    Report(errors_, text);
}

void Progress::Show(std::int64_t lines, std::int64_t bytes) {
    using std::chrono::duration;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - lastShown_ < std::chrono::milliseconds(250)) return;
    lastShown_ = now;
    shown_ = true;
    const double seconds = duration<double>(now - start_).count();
    static_cast<void>(std::fprintf(terminal_, "\r\033[Kufhost: %lld lines, %.0f lines/s", static_cast<long long>(lines),
                                   static_cast<double>(lines) / seconds));
    if (totalBytes_ > 0) {
        static_cast<void>(std::fprintf(terminal_, ", %.0f%%",
                                       100.0 * static_cast<double>(bytes) / static_cast<double>(totalBytes_)));
    }
    static_cast<void>(std::fflush(terminal_));
}

void Progress::Finish(std::int64_t lines, std::int64_t failures) {
    if (terminal_ == nullptr) return;
    Clear();
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    static_cast<void>(std::fprintf(terminal_, "ufhost: %lld lines, %lld failed, %.2f s\n", static_cast<long long>(lines),
                                   static_cast<long long>(failures), seconds));
}

}  // namespace ombrel::ufhost
