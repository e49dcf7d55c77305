/*
 * Words the hint for a Number that was probably meant as a year.
 */
#include "tools/ufhost/parsing/year_like_number.h"

#include <cmath>

#include "tools/ufhost/messages/shown_text.h"

namespace ombrel::ufhost {

std::optional<std::string> YearLikeNumber(double hundredths, std::string_view written) {
    // NaN compares false, and stays out.
    const double value = hundredths / 100.0;
    if (!(value >= 100.0 && value <= 9999.0)) return std::nullopt;
    const auto year = static_cast<long>(std::trunc(value));  // [100, 9999]
    std::string text = "the Number " + ShownValue(written) + " reads as a year: the Number is the cutoff year less 1900, 0 to 99";
    // Only a year of the 1900s has a Number from 0 to 99: 195000 hundredths suggest 50, while
    // 202400 get the message alone.
    if (year >= 1900 && year <= 1999) text += " (did you mean " + std::to_string(year - 1900) + "?)";
    return text;
}

}  // namespace ombrel::ufhost
