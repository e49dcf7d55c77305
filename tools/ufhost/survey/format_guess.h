// The date formats that an export commonly uses, tried on a sample of the
// values that the formats given did not read, so that scan can say which
// -f would read them. The sample is bounded: a guess costs the same on ten
// values as on ten million.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ombrel::ufhost {

struct FormatGuess {
    std::string pattern;  // as -f takes it
    std::size_t reads;    // how many of the sample it reads as dates
};

// Day first against month first, for a sample that both read: how many
// values only one of them reads (a day above 12 settles it).
struct OrderGuess {
    std::string dayFirst;
    std::string monthFirst;
    std::size_t onlyDayFirst = 0;
    std::size_t onlyMonthFirst = 0;
};

struct FormatGuesses {
    std::vector<FormatGuess> best;  // those that read the most of the sample, the most first; at most a few
    // Set when the best day-first and month-first formats of one shape read
    // the sample alike (each as many as the best of all): which reads what.
    bool ambiguous = false;
    OrderGuess order;
};

// The common formats (ISO; day first and month first with "/", "." and "-";
// year first with "/"; each with two-digit years and with times; month
// names), each tried on every value of `sample`.
FormatGuesses GuessFormats(const std::vector<std::string>& sample);

}  // namespace ombrel::ufhost
