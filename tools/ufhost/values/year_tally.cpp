/*
 * Answers questions about a column from its hundred per-year counts alone, changing none of them.
 * Span finds the outermost years with a value; Gaps and FewestYear walk only between those and
 * come back empty without them. Moves instead tries each Number against each year through the
 * shared cutoff rule.
 */
#include "tools/ufhost/values/year_tally.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ombrel::ufhost {

std::optional<YearRange> YearTally::Span() const {
    const auto holds = [](std::int64_t count) { return count > 0; };
    const auto first = std::find_if(years_.begin(), years_.end(), holds);
    if (first == years_.end()) return std::nullopt;
    // Needs no end check: the forward search has already found a year that holds.
    const auto last = std::find_if(years_.rbegin(), years_.rend(), holds);
    // With values only in 1950 and 1998, the forward offset 50 gives 1950 and the reverse offset 1
    // gives 1900 + 100 - 1 - 1 = 1998.
    return YearRange{kFirstYear + static_cast<int>(first - years_.begin()),
                     kFirstYear + kYears - 1 - static_cast<int>(last - years_.rbegin())};
}

std::array<std::int64_t, YearTally::kYears> YearTally::Moves() const {
    std::array<std::int64_t, kYears> moves{};
    for (int number = 0; number < kYears; ++number) {
        // Number k reaches the module as k * 100, as ufhost passes it.
        const std::int32_t cutoff = CutoffYear(number * 100.0);
        for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
            if (YearMoves(year, cutoff)) moves[static_cast<std::size_t>(number)] += InYear(year);
        }
    }
    return moves;
}

std::vector<YearRange> YearTally::Gaps() const {
    std::vector<YearRange> gaps;
    const auto span = Span();
    if (!span) return gaps;
    for (int year = span->first; year <= span->last; ++year) {
        if (InYear(year) != 0) continue;
        // Years come in ascending order, so only the latest run can be extended.
        if (!gaps.empty() && gaps.back().last == year - 1) {
            gaps.back().last = year;
        } else {
            gaps.push_back({year, year});
        }
    }
    // Stability keeps equally wide gaps in year order.
    std::stable_sort(gaps.begin(), gaps.end(), [](const YearRange& a, const YearRange& b) { return a.Width() > b.Width(); });
    return gaps;
}

std::optional<int> YearTally::FewestYear() const {
    const auto span = Span();
    if (!span) return std::nullopt;
    int best = span->first;
    for (int year = span->first + 1; year <= span->last; ++year) {
        const std::int64_t count = InYear(year);
        const std::int64_t bestCount = InYear(best);
        // Strict comparisons keep the earlier year on a full tie: 1948 stays against 1952.
        if (count < bestCount || (count == bestCount && std::abs(year - 1950) < std::abs(best - 1950))) best = year;
    }
    return best;
}

}  // namespace ombrel::ufhost
