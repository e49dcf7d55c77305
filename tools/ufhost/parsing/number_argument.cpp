#include "tools/ufhost/parsing/number_argument.h"

#include <cmath>
#include <optional>

#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/parsing/number_text.h"

namespace ombrel::ufhost {

namespace {

// For a Number from 100 to 9999 (`hundredths`, times 100, as `written`):
// "the Number '1950' reads as a year: the Number is the cutoff year less
// 1900, 0 to 99 (did you mean 50?)". Nothing for any other.
std::optional<std::string> YearLikeNumber(double hundredths, std::string_view written) {
    // NaN compares false, and stays out.
    const double value = hundredths / 100.0;
    if (!(value >= 100.0 && value <= 9999.0)) return std::nullopt;
    const auto year = static_cast<long>(std::trunc(value));  // [100, 9999]
    std::string text =
        "the Number " + ShownValue(written) + " reads as a year: the Number is the cutoff year less 1900, 0 to 99";
    if (year >= 1900 && year <= 1999) text += " (did you mean " + std::to_string(year - 1900) + "?)";
    return text;
}

}  // namespace

double NumberArgument(std::string_view text, bool asGiven, const std::string& where) {
    const auto number = ParseNumberText(text);
    if (!number) throw RunError::Usage(where + "not a number: " + ShownValue(text));
    if (const auto year = YearLikeNumber(*number, text); year && !asGiven) {
        throw RunError::Usage(where + *year + "; --number-as-given takes it as it is");
    }
    return *number;
}

}  // namespace ombrel::ufhost
