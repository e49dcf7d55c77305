// What scan learns of a column's values: how many there are, how many are
// empty, fail or lie outside the 1900s, and how many fall in each year from
// 1900 to 1999. From those counts alone follow what each Number would move
// and the gaps where the choice of a Number makes no difference. In
// constant memory, however many values come.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "functions/rules/cutoff_year.h"

namespace ombrel::ufhost {

// Years first to last, both in.
struct YearRange {
    int first;
    int last;
    int Width() const { return last - first + 1; }
};

class YearTally {
public:
    static constexpr int kFirstYear = kFirstMovingYear;
    static constexpr int kYears = kLastMovingYear - kFirstMovingYear + 1;  // 1900 to 1999, and the Numbers 0 to 99
    // Where the first few failures are, for the report.
    static constexpr std::size_t kPlacesKept = 5;

    void Empty() {
        ++values_;
        ++empty_;
    }
    // `where()` makes the failure's place, "FILE:LINE", while few are kept.
    template <typename Where>
    void Failed(const Where& where) {
        ++values_;
        if (failed_++ < static_cast<std::int64_t>(kPlacesKept)) firstFailures_.push_back(where());
    }
    // A year as the functions see it (the years 1 to 99 already taken as
    // 1901 to 1999, where the function does so).
    void Year(long year) {
        ++values_;
        const long index = year - kFirstYear;
        if (index >= 0 && index < kYears) {
            ++years_[static_cast<std::size_t>(index)];
        } else {
            ++outside_;
        }
    }

    std::int64_t Values() const { return values_; }
    std::int64_t EmptyCount() const { return empty_; }
    std::int64_t FailedCount() const { return failed_; }
    std::int64_t Outside() const { return outside_; }
    // The values that read as a year, in the 1900s or not.
    std::int64_t WithYear() const { return values_ - empty_ - failed_; }
    std::int64_t InYear(int year) const { return years_[static_cast<std::size_t>(year - kFirstYear)]; }
    const std::vector<std::string>& FirstFailures() const { return firstFailures_; }

    // The first and last year of the 1900s that hold a value; none if none does.
    std::optional<YearRange> Span() const;
    // Entry k: how many values Number k moves, whose cutoff year is 1900 + k:
    // those of the years 1900 to the cutoff, by the functions' own rule.
    std::array<std::int64_t, kYears> Moves() const;
    // The runs of years inside the span that hold no value, widest first,
    // the earlier first among those as wide. Number first - 1 - 1900 to
    // last - 1900 all move the same values across such a gap.
    std::vector<YearRange> Gaps() const;
    // The year of the span with the fewest values, the one nearest 1950 on a
    // tie (the earlier of two as near): where a cutoff moves the fewest
    // values that a neighbouring Number would not. None without a span.
    std::optional<int> FewestYear() const;

private:
    std::int64_t values_ = 0;
    std::int64_t empty_ = 0;
    std::int64_t failed_ = 0;
    std::int64_t outside_ = 0;
    std::array<std::int64_t, kYears> years_{};
    std::vector<std::string> firstFailures_;
};

}  // namespace ombrel::ufhost
