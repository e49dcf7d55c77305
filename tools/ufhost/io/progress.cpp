/*
 * Draws one status line on a terminal, rewrites it as the counts grow, and wipes it before other
 * text goes out. The constructor decides once whether to draw and leaves terminal_ null if not;
 * Show relies on its callers having tested that. Show keeps the width it drew in shownWidth_ for
 * the next wipe, and mutex_ keeps a message from landing inside a redraw.
 */
#include "tools/ufhost/io/progress.h"

#include <algorithm>
#include <string>

#include "tools/ufhost/messages/count_text.h"
#include "tools/ufhost/messages/output.h"

namespace ombrel::ufhost {

Progress::Progress(std::FILE* errors, std::FILE* output, std::optional<std::int64_t> totalBytes, bool quiet,
                   const char* units)
    : errors_(errors),
      terminal_(!quiet && IsTerminal(errors) && !SameTerminal(errors, output) ? errors : nullptr),
      totalBytes_(totalBytes),
      units_(units) {
    if (terminal_ != nullptr) codes_ = EnableTerminalCodes(terminal_);
}

void Progress::Erase() const {
    if (codes_.understood) {
        static_cast<void>(std::fputs("\r\033[K", terminal_));
        return;
    }
    // Without the codes, blanks overwrite the old text: 40 characters take 40 spaces, then a
    // return to the line's start.
    static_cast<void>(std::fputc('\r', terminal_));
    for (std::size_t i = 0; i < shownWidth_; ++i) static_cast<void>(std::fputc(' ', terminal_));
    static_cast<void>(std::fputc('\r', terminal_));
}

// Takes no lock, since its callers already hold mutex_, which is not recursive. A width above 0
// means Show has drawn, so terminal_ is not null in Erase, even though Message also runs when no
// progress is shown.
void Progress::Clear() {
    if (shownWidth_ > 0) {
        // Progress is a courtesy: a terminal that takes no more is no fault of the run.
        Erase();
        shownWidth_ = 0;
    }
}

void Progress::Message(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Clear();
    Report(errors_, text);
}

void Progress::Show(std::int64_t lines, std::int64_t bytes) {
    using std::chrono::duration;
    const Clock::time_point now = Clock::now();
    // Nothing is drawn in the first second, which also keeps the division by seconds below away
    // from 0.
    if (now - start_ < std::chrono::seconds(1) || now - lastShown_ < std::chrono::milliseconds(150)) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    lastShown_ = now;
    const double seconds = duration<double>(now - start_).count();
    // Written as the summary writes its counts, with separators.
    const std::string count = WithSeparators(lines);
    const std::string rate = WithSeparators(static_cast<std::int64_t>(static_cast<double>(lines) / seconds));
    char text[160];
    // At 50,000,000 of 200,000,000 bytes the line ends in 25%; an unknown or zero total leaves the
    // share out, so nothing is divided by 0.
    const int length =
        totalBytes_.value_or(0) > 0
            ? std::snprintf(text, sizeof text, "ufhost: %s %s, %s %s/s, %.0f%%", count.c_str(), units_, rate.c_str(),
                            units_, 100.0 * static_cast<double>(bytes) / static_cast<double>(*totalBytes_))
            : std::snprintf(text, sizeof text, "ufhost: %s %s, %s %s/s", count.c_str(), units_, rate.c_str(), units_);
    if (length <= 0) return;
    // snprintf returns the length the whole text needs, so a longer one is held to the 159
    // characters that fit.
    const std::size_t width = std::min(static_cast<std::size_t>(length), sizeof text - 1);
    Erase();
    static_cast<void>(std::fwrite(text, 1, width, terminal_));
    shownWidth_ = width;
    static_cast<void>(std::fflush(terminal_));
}

void Progress::Finish(const MapCounts& counts, const std::vector<std::string>& columns) {
    if (terminal_ == nullptr) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    Clear();
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const std::string text = WithSeparators(counts.units) + " " + units_ + ": " + WithSeparators(counts.moved) +
                             " moved, " + WithSeparators(counts.unchanged) + " unchanged, " +
                             WithSeparators(counts.empty) + " empty, " + WithSeparators(counts.failed) + " failed, ";
    std::string fields;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A column beyond the end of emptyFields counts as 0.
        const std::int64_t empty = i < counts.emptyFields.size() ? counts.emptyFields[i] : 0;
        fields += (i == 0 ? "; empty values: " : ", ") + WithSeparators(empty) + " in " + columns[i];
    }
    static_cast<void>(std::fprintf(terminal_, "ufhost: %s%.2f s%s\n", text.c_str(), seconds, fields.c_str()));
}

}  // namespace ombrel::ufhost
