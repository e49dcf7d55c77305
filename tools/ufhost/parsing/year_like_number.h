// A Number written as a year. The Number is the cutoff year less 1900 (50
// for 1950), and 1950 written for it moves every date of the 1900s, with
// nothing to say that it did: from 100 to 9999 a Number is almost surely a
// year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

// For a Number from 100 to 9999 (`hundredths`, times 100 as the host passes
// it, and as `written`): what to tell the user, "the Number 1950 reads as a
// year: the Number is the cutoff year less 1900, 0 to 99 (did you mean
// 50?)". Nothing for any other.
std::optional<std::string> YearLikeNumber(double hundredths, std::string_view written);

}  // namespace ombrel::ufhost
