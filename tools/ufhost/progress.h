// Progress of a long run on standard error: shown only on a terminal, and
// only once the run has taken more than a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace ombrel::ufhost {

class Progress {
public:
    Progress(std::FILE* terminal, std::int64_t totalBytes);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough to call for every line: looks at the clock now and then.
    void Update(std::int64_t lines, std::int64_t bytes) {
        if (terminal_ != nullptr && (lines & 0xFFFF) == 0) Show(lines, bytes);
    }

private:
    void Show(std::int64_t lines, std::int64_t bytes);

    using Clock = std::chrono::steady_clock;
    std::FILE* terminal_;  // null when standard error is no terminal
    std::int64_t totalBytes_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_ = start_;
    bool shown_ = false;
};

}  // namespace ombrel::ufhost
