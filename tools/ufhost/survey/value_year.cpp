/*
 * Sorts a String value into empty, failed or a year by tests in a fixed order: blanks, NUL byte,
 * leading year.
 */
#include "tools/ufhost/survey/value_year.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "functions/rules/leading_year.h"

namespace ombrel::ufhost {

ValueYear StringValueYear(std::string_view value, bool mayHoldNul) {
    // An empty value passes this test too, so memchr below never gets an empty view's null
    // pointer.
    if (std::all_of(value.begin(), value.end(), IsBlank)) return {ValueYear::Kind::kEmpty, 0};
    if (mayHoldNul && std::memchr(value.data(), 0, value.size()) != nullptr) {
        return {ValueYear::Kind::kFailed, 0, ValueYear::Failure::kNulByte};
    }
    // No digits, or only zeros, make no year.
    const std::int32_t year = LeadingYear(value);
    if (year == 0) return {ValueYear::Kind::kFailed, 0, ValueYear::Failure::kNoYear};
    return {ValueYear::Kind::kYear, year};
}

}  // namespace ombrel::ufhost
