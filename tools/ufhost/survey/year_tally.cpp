/*
 * Merges tallies and answers a report's questions from the counts per year. Year, in the header,
 * counts a value and hands it to Effect when an effect is set; Add joins the tally of a later
 * part. Span, Moves, Gaps and FewestYear read only years_, so values outside the 1900s do not
 * touch them. The number of values with a year is derived from values_, empty_ and failed_, so the
 * order of updates matters in Add and Effect.
 */
#include "tools/ufhost/survey/year_tally.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace ombrel::ufhost {

namespace {

// `later`'s after `kept`'s, while fewer than `most` are kept.
void KeepFirst(std::vector<std::string>& kept, const std::vector<std::string>& later, std::size_t most) {
    for (const std::string& one : later) {
        if (kept.size() >= most) return;
        kept.push_back(one);
    }
}

}  // namespace

// The count grows in full while the places stop at kPlacesKept: 7 and 4 failures give 11, with
// five places.
void YearTally::Group::AddGroup(const Group& later) {
    count += later.count;
    KeepFirst(places, later.places, kPlacesKept);
}

void YearTally::Add(const YearTally& later) {
    // Must be read before values_, empty_ and failed_ grow below, since WithYear is worked out
    // from them. A side without years still holds 0 in earliest_, which std::min would take for
    // the earliest year.
    const bool firstWithYear = WithYear() == 0;
    if (effect_ && later.WithYear() > 0) {
        earliest_ = firstWithYear ? later.earliest_ : std::min(earliest_, later.earliest_);
        latest_ = firstWithYear ? later.latest_ : std::max(latest_, later.latest_);
    }
    values_ += later.values_;
    empty_ += later.empty_;
    failed_ += later.failed_;
    outside_ += later.outside_;
    for (std::size_t i = 0; i < years_.size(); ++i) years_[i] += later.years_[i];
    for (std::size_t i = 0; i < failures_.size(); ++i) failures_[i].AddGroup(later.failures_[i]);
    outsidePlaces_.AddGroup(later.outsidePlaces_);
    KeepFirst(sample_, later.sample_, kSampleKept);
    moved_ += later.moved_;
    afterToday_ += later.afterToday_;
    alreadyAfterToday_ += later.alreadyAfterToday_;
}

std::optional<YearRange> YearTally::Span() const {
    const auto holds = [](std::int64_t count) { return count > 0; };
    const auto first = std::find_if(years_.begin(), years_.end(), holds);
    if (first == years_.end()) return std::nullopt;
    const auto last = std::find_if(years_.rbegin(), years_.rend(), holds);
    // The reverse offset counts back from the last year: with 1998 the last one filled it is 1,
    // and 1900 + 100 - 1 - 1 gives 1998.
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
        // Empty years in a row extend one run: 1951 and 1952, empty between filled 1950 and 1953,
        // give {1951, 1952}.
        if (!gaps.empty() && gaps.back().last == year - 1) {
            gaps.back().last = year;
        } else {
            gaps.push_back({year, year});
        }
    }
    // The runs were found in year order, which a stable sort keeps among equal widths.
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
        // Only a strictly nearer year replaces the best, so of 1948 and 1952 with equal counts
        // 1948 stays.
        if (count < bestCount || (count == bestCount && std::abs(year - 1950) < std::abs(best - 1950))) best = year;
    }
    return best;
}

void YearTally::Effect(const ValueYear& value) {
    const bool moves = YearMoves(static_cast<std::int32_t>(value.year), effect_->cutoff);
    const long year = moves ? value.year + 100 : value.year;
    moved_ += moves ? 1 : 0;
    // Year has already counted this value in values_, so the first value with a year finds 1 here,
    // not 0.
    const bool first = values_ - empty_ - failed_ == 1;
    earliest_ = first ? year : std::min(earliest_, year);
    latest_ = first ? year : std::max(latest_, year);
    // A date of today's year counts when its day is later; a String's
    // month and day are not read.
    const bool later = year > effect_->year ||
                       (year == effect_->year && value.month > 0 &&
                        (value.month > effect_->month || (value.month == effect_->month && value.day > effect_->day)));
    afterToday_ += later && moves ? 1 : 0;
    alreadyAfterToday_ += later && !moves ? 1 : 0;
}

std::optional<YearRange> YearTally::YearsAfterTheMove() const {
    if (!effect_ || WithYear() == 0) return std::nullopt;
    return YearRange{static_cast<int>(earliest_), static_cast<int>(latest_)};
}

}  // namespace ombrel::ufhost
