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
#include <string_view>
#include <vector>

#include "functions/rules/cutoff_year.h"
#include "tools/ufhost/survey/value_year.h"

namespace ombrel::ufhost {

// Years first to last, both in.
struct YearRange {
    int first;
    int last;
    int Width() const { return last - first + 1; }
};

// What one Number does to the values, which a report gives for the Number
// chosen: the cutoff it makes, and the day after which a moved date is in
// the future.
struct MoveEffect {
    std::int32_t cutoff;
    int year;  // today
    int month;
    int day;
};

class YearTally {
public:
    static constexpr int kFirstYear = kFirstMovingYear;
    static constexpr int kYears = kLastMovingYear - kFirstMovingYear + 1;  // 1900 to 1999, and the Numbers 0 to 99
    // Where the first few of each kind are, for the report.
    static constexpr std::size_t kPlacesKept = 5;
    // How many values that no format read are kept, to try other formats on.
    static constexpr std::size_t kSampleKept = 1000;

    // The places of some values: how many, and where the first are.
    struct Group {
        std::int64_t count = 0;
        std::vector<std::string> places;

        template <typename Where>
        void Add(const Where& where) {
            if (count++ < static_cast<std::int64_t>(kPlacesKept)) places.push_back(where());
        }
        void AddGroup(const Group& later);
    };

    // With `effect`, the tally also works out what that Number does.
    explicit YearTally(std::optional<MoveEffect> effect = std::nullopt) : effect_(effect) {}

    void Empty() {
        ++values_;
        ++empty_;
    }
    // A value with no year. `where()` makes its place, "FILE:LINE", while
    // few are kept; `value` is kept for the sample while it has room.
    template <typename Where>
    void Failed(ValueYear::Failure why, const Where& where, std::string_view value = {}) {
        ++values_;
        ++failed_;
        FailureGroup(why).Add(where);
        if (why == ValueYear::Failure::kNotInFormat && sample_.size() < kSampleKept) sample_.emplace_back(value);
    }
    template <typename Where>
    void Year(const ValueYear& value, const Where& where) {
        ++values_;
        const long index = value.year - kFirstYear;
        if (index >= 0 && index < kYears) {
            ++years_[static_cast<std::size_t>(index)];
        } else {
            ++outside_;
            outsidePlaces_.Add(where);
        }
        if (effect_) Effect(value);
    }

    // The values of `later`, counted after these, with the same effect: as
    // if each had been counted here in turn, the places and the sample
    // kept of the first as ever. How counts made apart, on several threads,
    // come together.
    void Add(const YearTally& later);

    std::int64_t Values() const { return values_; }
    std::int64_t EmptyCount() const { return empty_; }
    std::int64_t FailedCount() const { return failed_; }
    std::int64_t Outside() const { return outside_; }
    // The values that read as a year, in the 1900s or not.
    std::int64_t WithYear() const { return values_ - empty_ - failed_; }
    std::int64_t InYear(int year) const { return years_[static_cast<std::size_t>(year - kFirstYear)]; }
    // The failures of one kind, and the values outside 1900-1999.
    const Group& Failures(ValueYear::Failure why) const { return failures_[static_cast<std::size_t>(why)]; }
    const Group& OutsidePlaces() const { return outsidePlaces_; }
    // The first values that no format read, as they came.
    const std::vector<std::string>& Sample() const { return sample_; }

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

    // With an effect: the values it moves, the earliest and latest year of
    // the values once moved (none without a year), how many the move puts
    // after its day, and apart from those how many lay after it already,
    // unmoved (a String's by its year alone). Only the first are the
    // Number's doing: a moved date ahead of today is the sign of a window
    // too wide, an unmoved one is the input's own.
    const std::optional<MoveEffect>& Effect() const { return effect_; }
    std::int64_t MovedCount() const { return moved_; }
    std::optional<YearRange> YearsAfterTheMove() const;
    std::int64_t AfterToday() const { return afterToday_; }
    std::int64_t AlreadyAfterToday() const { return alreadyAfterToday_; }

private:
    Group& FailureGroup(ValueYear::Failure why) { return failures_[static_cast<std::size_t>(why)]; }
    void Effect(const ValueYear& value);

    std::int64_t values_ = 0;
    std::int64_t empty_ = 0;
    std::int64_t failed_ = 0;
    std::int64_t outside_ = 0;
    std::array<std::int64_t, kYears> years_{};
    std::array<Group, 7> failures_{};  // by ValueYear::Failure
    Group outsidePlaces_;
    std::vector<std::string> sample_;
    std::optional<MoveEffect> effect_;
    std::int64_t moved_ = 0;
    long earliest_ = 0;  // after the move, of the values with a year
    long latest_ = 0;
    std::int64_t afterToday_ = 0;
    std::int64_t alreadyAfterToday_ = 0;
};

}  // namespace ombrel::ufhost
