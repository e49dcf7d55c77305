#include "tools/ufhost/survey/format_guess.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {

namespace {

// The dates that exports write: year first; day first and month first with
// "/", "." and "-", each with four-digit and two-digit years; month and
// weekday names.
constexpr const char* kDates[] = {
    "%Y-%m-%d", "%Y/%m/%d", "%Y.%m.%d", "%Y%m%d",
    "%d/%m/%Y", "%m/%d/%Y", "%d/%m/%y", "%m/%d/%y",
    "%d.%m.%Y", "%m.%d.%Y", "%d.%m.%y", "%m.%d.%y",
    "%d-%m-%Y", "%m-%d-%Y", "%d-%m-%y", "%m-%d-%y",
    "%d %b %Y", "%d-%b-%Y", "%d-%b-%y", "%b %d %Y", "%b %d, %Y", "%d %B %Y", "%B %d, %Y",
};
// The times that may follow any of them.
constexpr const char* kTimes[] = {"", " %H:%M", " %H:%M:%S", " %I:%M %p", " %I:%M:%S %p"};
// Whole date-times of their own.
constexpr const char* kDateTimes[] = {
    "%Y-%m-%dT%H:%M:%S", "%Y-%m-%dT%H:%M:%S%z", "%a %b %d %H:%M:%S %Y", "%a, %d %b %Y %H:%M:%S %z",
};

std::vector<std::string> CommonPatterns() {
    std::vector<std::string> patterns;
    for (const char* date : kDates) {
        for (const char* time : kTimes) {
            std::string pattern = date;
            pattern += time;
            patterns.push_back(std::move(pattern));
        }
    }
    patterns.insert(patterns.end(), std::begin(kDateTimes), std::end(kDateTimes));
    return patterns;
}

std::size_t Reads(const DateFormat& format, const std::vector<std::string>& sample) {
    return static_cast<std::size_t>(std::count_if(sample.begin(), sample.end(), [&](const std::string& value) {
        return ReadDate(value, format).kind == DateReading::Kind::kDate;
    }));
}

}  // namespace

FormatGuesses GuessFormats(const std::vector<std::string>& sample) {
    FormatGuesses guesses{};
    if (sample.empty()) return guesses;
    std::vector<std::pair<std::string, std::optional<DateFormat>>> formats;
    std::vector<FormatGuess> all;
    for (const std::string& pattern : CommonPatterns()) {
        std::string why;
        auto format = DateFormat::Compile(pattern, why);
        if (!format) continue;  // every pattern above compiles; none is guessed that cannot
        const std::size_t reads = Reads(*format, sample);
        if (reads > 0) all.push_back({pattern, reads});
        formats.emplace_back(pattern, std::move(format));
    }
    std::stable_sort(all.begin(), all.end(), [](const FormatGuess& a, const FormatGuess& b) { return a.reads > b.reads; });
    // %y reads four digits too: a two-digit-year form that reads no more
    // than its four-digit twin says nothing new.
    std::vector<FormatGuess> kept;
    for (const FormatGuess& guess : all) {
        std::string twin = guess.pattern;
        const std::size_t at = twin.find("%y");
        if (at != std::string::npos) {
            twin.replace(at, 2, "%Y");
            const bool same = std::any_of(all.begin(), all.end(), [&](const FormatGuess& other) {
                return other.pattern == twin && other.reads >= guess.reads;
            });
            if (same) continue;
        }
        kept.push_back(guess);
    }
    all = std::move(kept);
    constexpr std::size_t kShown = 3;
    for (std::size_t i = 0; i < all.size() && i < kShown; ++i) guesses.best.push_back(all[i]);
    if (guesses.best.empty()) return guesses;
    // Day first and month first of the best one's shape, if it is either.
    const std::string& top = guesses.best.front().pattern;
    std::string swapped = top;
    const std::size_t day = top.find("%d");
    const std::size_t month = top.find("%m");
    if (day == std::string::npos || month == std::string::npos) return guesses;
    swapped.replace(day, 2, "%m");
    swapped.replace(month, 2, "%d");
    const auto find = [&](const std::string& pattern) -> const DateFormat* {
        const auto found = std::find_if(formats.begin(), formats.end(), [&](const auto& f) { return f.first == pattern; });
        return found == formats.end() || !found->second ? nullptr : &*found->second;
    };
    const DateFormat* const first = find(top);
    const DateFormat* const other = find(swapped);
    if (first == nullptr || other == nullptr) return guesses;
    std::size_t onlyFirst = 0;
    std::size_t onlyOther = 0;
    for (const std::string& value : sample) {
        const bool a = ReadDate(value, *first).kind == DateReading::Kind::kDate;
        const bool b = ReadDate(value, *other).kind == DateReading::Kind::kDate;
        onlyFirst += a && !b ? 1 : 0;
        onlyOther += b && !a ? 1 : 0;
    }
    const bool dayFirst = day < month;
    guesses.order = {dayFirst ? top : swapped, dayFirst ? swapped : top, dayFirst ? onlyFirst : onlyOther,
                     dayFirst ? onlyOther : onlyFirst};
    // Both read every value the best reads: nothing in the sample tells
    // the two apart.
    guesses.ambiguous = Reads(*other, sample) == guesses.best.front().reads;
    return guesses;
}

}  // namespace ombrel::ufhost
