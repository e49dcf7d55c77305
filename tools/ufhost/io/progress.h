// Progress of a long map run on standard error, as one line rewritten in
// place, and a summary at the end. Shown only where a person watches it:
// standard error a terminal, and standard output not that same terminal
// (the progress would land among the results); never with --quiet.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <string>

#include "tools/ufhost/io/terminal.h"

namespace ombrel::ufhost {

// What became of the values of a run, as the summary gives it.
struct MapCounts {
    std::int64_t units = 0;  // lines, or CSV records, a header not among them
    std::int64_t moved = 0;
    std::int64_t unchanged = 0;
    std::int64_t empty = 0;
    std::int64_t failed = 0;
    // CSV: each column's empty values, in the order chosen, where a record
    // counts by its values and so a column's empties may hide among them.
    std::vector<std::int64_t> emptyFields;
};

class Progress {
public:
    // `units` names what is counted: "lines" or "records".
    // `totalBytes`, where known, gives the share done.
    Progress(std::FILE* errors, std::FILE* output, std::optional<std::int64_t> totalBytes, bool quiet,
             const char* units);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { RestoreTerminal(codes_); }

    // Cheap enough to call for every line: looks at the clock every few
    // thousand, and the line is redrawn every 150 ms.
    void Update(std::int64_t lines, std::int64_t bytes) {
        if (terminal_ != nullptr && (lines & 0xFFF) == 0) Show(lines, bytes);
    }
    // The same, the bytes counted by `bytes()` only when the line is drawn:
    // for an input whose count of bytes costs more than a load.
    template <typename Bytes>
        requires std::invocable<const Bytes&>
    void Update(std::int64_t lines, const Bytes& bytes) {
        if (terminal_ != nullptr && (lines & 0xFFF) == 0) Show(lines, bytes());
    }
    // Before the input is waited for: a slow stream's progress is drawn too.
    void Tick(std::int64_t lines, std::int64_t bytes) {
        if (terminal_ != nullptr) Show(lines, bytes);
    }
    // A message on standard error, on a line of its own: the progress line
    // is cleared first.
    void Message(const std::string& text);
    // The summary: "ufhost: 140,001 lines: 70,000 moved, 70,000 unchanged,
    // 0 empty, 1 failed, 0.85 s", with `units` "lines" or "records"; for
    // records then the empty values of each column, named in `columns`:
    // "; empty values: 100,000 in column 'born', 0 in column 3".
    void Finish(const MapCounts& counts, const std::vector<std::string>& columns = {});

private:
    void Show(std::int64_t lines, std::int64_t bytes);
    void Clear();
    // Back to the line's start, the progress text on it erased.
    void Erase() const;

    using Clock = std::chrono::steady_clock;
    std::FILE* errors_;
    std::FILE* terminal_;  // errors_ where progress is shown, else null
    std::optional<std::int64_t> totalBytes_;
    const char* units_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_ = start_;
    TerminalCodes codes_;  // whether the terminal erases by "\033[K"
    std::size_t shownWidth_ = 0;  // of the progress text on the line, 0 if none
    // With several jobs, messages come from the thread that writes the
    // output while the reading thread draws the line: one at a time.
    std::mutex mutex_;
};

}  // namespace ombrel::ufhost
