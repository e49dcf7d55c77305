#include "tools/ufhost/progress.h"

#if defined(_WIN32)
#include <io.h>
#define ombrel_isatty _isatty
#define ombrel_fileno _fileno
#else
#include <unistd.h>
#define ombrel_isatty isatty
#define ombrel_fileno fileno
#endif

namespace ombrel::ufhost {

Progress::Progress(std::FILE* terminal, std::int64_t totalBytes)
    : terminal_(ombrel_isatty(ombrel_fileno(terminal)) ? terminal : nullptr), totalBytes_(totalBytes) {}

Progress::~Progress() {
    if (shown_) static_cast<void>(std::fputc('\n', terminal_));
}

void Progress::Show(std::int64_t lines, std::int64_t bytes) {
    using std::chrono::duration;
    const Clock::time_point now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - lastShown_ < std::chrono::milliseconds(250)) return;
    lastShown_ = now;
    shown_ = true;
    const double seconds = duration<double>(now - start_).count();
    // Progress is a courtesy: a terminal that takes no more is no fault of the run.
    static_cast<void>(std::fprintf(terminal_, "\rufhost: %lld lines, %.0f lines/s", static_cast<long long>(lines),
                                   static_cast<double>(lines) / seconds));
    if (totalBytes_ > 0) {
        static_cast<void>(std::fprintf(terminal_, ", %.0f%%",
                                       100.0 * static_cast<double>(bytes) / static_cast<double>(totalBytes_)));
    }
    static_cast<void>(std::fflush(terminal_));
}

}  // namespace ombrel::ufhost
