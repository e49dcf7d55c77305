// Derives the range of every intermediate of the decode by running all 2^32
// day numbers through its steps, on every core, and compares them with the
// ranges that calendar/decode_steps.h states. Prints what it finds; fails
// when a stated range is not the one found.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "calendar/decode_steps.h"

namespace {

using ombrel::DecodeRange;

// Splits the day numbers into one contiguous slice per thread. Each worker runs Sweep over its
// slice and stores a Found of its own, so the workers need no lock. The main thread joins each
// worker before merging its Found, then passes every merged range through Report, whose verdicts
// decide the exit code.
struct Found {
    // Starts inverted, low above high, so the first value widened in sets both ends and joining an
    // untouched range changes nothing.
    DecodeRange alpha{INT32_MAX, INT32_MIN};
    DecodeRange k{INT32_MAX, INT32_MIN};
    DecodeRange daysIntoYear{INT32_MAX, INT32_MIN};
    DecodeRange e{INT32_MAX, INT32_MIN};
    std::int64_t days = 0;
};

void Widen(DecodeRange& range, std::int32_t value) {
    range.low = std::min(range.low, value);
    range.high = std::max(range.high, value);
}

void Join(DecodeRange& into, const DecodeRange& other) {
    into.low = std::min(into.low, other.low);
    into.high = std::max(into.high, other.high);
}

// Both ends are inclusive. The counter has 64 bits because stepping past a last of INT32_MAX would
// overflow 32.
Found Sweep(std::int64_t first, std::int64_t last) {
    Found found;
    for (std::int64_t n = first; n <= last; ++n) {
        const auto day = static_cast<std::int32_t>(n);
        const ombrel::DecodeSteps steps = ombrel::DecodeStepsOf(day);
        if (day >= ombrel::kFirstGregorianDay) {
            Widen(found.alpha, steps.gregorianCenturies);
        }
        Widen(found.k, steps.julianYears);
        Widen(found.daysIntoYear, steps.daysIntoYear);
        Widen(found.e, steps.monthCount);
        ++found.days;
    }
    return found;
}

bool Report(const char* name, const DecodeRange& found, const DecodeRange& stated) {
    const bool same = found.low == stated.low && found.high == stated.high;
    std::printf("%-14s [%" PRId32 ", %" PRId32 "]%s\n", name, found.low, found.high, same ? "" : "  (stated otherwise)");
    return same;
}

}  // namespace

int main() {
    // hardware_concurrency may return 0, which would leave no workers and divide by zero below.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr std::int64_t kFirst = INT32_MIN;
    constexpr std::int64_t kCount = std::int64_t{1} << 32;
    std::vector<Found> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        // Multiplying before dividing makes each slice start right after the previous one ends:
        // with 3 threads the first ends at -715827884 and the second starts at -715827883.
        const std::int64_t first = kFirst + kCount * t / threads;
        const std::int64_t last = kFirst + kCount * (t + 1) / threads - 1;
        workers.emplace_back([&parts, t, first, last] { parts[t] = Sweep(first, last); });
    }
    Found all;
    for (unsigned t = 0; t < threads; ++t) {
        workers[t].join();
        Join(all.alpha, parts[t].alpha);
        Join(all.k, parts[t].k);
        Join(all.daysIntoYear, parts[t].daysIntoYear);
        Join(all.e, parts[t].e);
        all.days += parts[t].days;
    }
    std::printf("%" PRId64 " day numbers\n", all.days);
    // A gap or overlap between slices would generally show up in this count.
    bool same = all.days == kCount;
    // Report stands left of && so that it still prints after an earlier mismatch.
    same = Report("alpha", all.alpha, ombrel::kGregorianCenturiesRange) && same;
    same = Report("k", all.k, ombrel::kJulianYearsRange) && same;
    same = Report("daysIntoYear", all.daysIntoYear, ombrel::kDaysIntoYearRange) && same;
    same = Report("e", all.e, ombrel::kMonthCountRange) && same;
    // The month-span table must cover every e.
    same = same && all.e.low >= ombrel::month_span_detail::kFirst && all.e.high <= ombrel::month_span_detail::kLast;
    return same ? 0 : 1;
}
