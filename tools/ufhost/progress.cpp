/*
 * Keeps a single status line that is rewritten in place, and takes it away before anything else is
 * written to the same stream. A flag records whether the line stands, so erasing costs nothing
 * when there is none. Messages go out whether or not progress is on; the status line and the
 * closing summary need the terminal pointer to be set.
 */
#include "tools/ufhost/progress.h"

#include "tools/ufhost/map_report.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/terminal.h"

namespace ombrel::ufhost {

Progress::Progress(std::FILE* errors, std::FILE* output, std::int64_t totalBytes, bool quiet)
    : errors_(errors),
      terminal_(!quiet && IsTerminal(errors) && !SameTerminal(errors, output) ? errors : nullptr),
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
    // Both clocks start at the same moment, so the first second stays silent and later redraws are
    // at least 250 ms apart. It also keeps the divisor below at one second or more.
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
    // The status line has no newline, so a buffering stream could hold it back.
    static_cast<void>(std::fflush(terminal_));
}

void Progress::Finish(const MapCounts& counts, const char* units) {
    // No time is tested here: a run too short for a status line still gets its summary.
    if (terminal_ == nullptr) return;
    Clear();
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const std::string text = WithSeparators(counts.units) + " " + units + ": " + WithSeparators(counts.moved) +
                             " moved, " + WithSeparators(counts.unchanged) + " unchanged, " +
                             WithSeparators(counts.empty) + " empty, " + WithSeparators(counts.failed) + " failed, ";
    static_cast<void>(std::fprintf(terminal_, "ufhost: %s%.2f s\n", text.c_str(), seconds));
}

}  // namespace ombrel::ufhost
