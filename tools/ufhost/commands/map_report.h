// What map tells about a run: a line for each failure, up to a bound, then
// one with the total of those held back, and the counts the summary gives.
// A million bad lines make a hundred lines of messages, not a million.
#pragma once

#include <cstdint>
#include <string>

#include "tools/ufhost/io/progress.h"

namespace ombrel::ufhost {

class FailureLog {
public:
    static constexpr std::int64_t kDefaultMostShown = 100;

    // `mostShown` failures are shown, or all for 0.
    FailureLog(Progress& progress, std::int64_t mostShown) : progress_(progress), mostShown_(mostShown) {}

    // One more failure at `where`; its words are made only when shown.
    template <typename Words>
    void Failed(const std::string& where, const Words& words) {
        ++failed_;
        if (mostShown_ == 0 || failed_ <= mostShown_) progress_.Message(where + ": " + words());
    }

    // Whether no failure after these is shown.
    bool AllShown() const { return mostShown_ != 0 && failed_ >= mostShown_; }

    // The total, whenever a value failed, --quiet or not, so that a run's
    // failures can be counted from its messages alone: "999,900 more lines
    // failed (1,000,000 of 1,000,000)" when some were not shown, "1 line
    // failed (1 of 4)" when all were; empty when none failed. `units` is
    // "lines" or "records".
    std::string Total(const MapCounts& counts, const std::string& units) const;
    // Reports the total, if there is one.
    void Finish(const MapCounts& counts, const char* units) const;

private:
    Progress& progress_;
    std::int64_t mostShown_;
    std::int64_t failed_ = 0;
};

}  // namespace ombrel::ufhost
