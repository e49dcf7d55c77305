#include "tools/ufhost/values/value_year.h"

#include <algorithm>
#include <cstring>

namespace ombrel::ufhost {

ValueYear StringValueYear(std::string_view value, bool mayHoldNul) {
    if (std::all_of(value.begin(), value.end(), IsBlank)) return {ValueYear::Kind::kEmpty, 0};
    if (mayHoldNul && std::memchr(value.data(), 0, value.size()) != nullptr) return {ValueYear::Kind::kFailed, 0};
    // The first four characters as the C library's string-to-integer
    // conversion reads them: white space, one sign, then digits up to the
    // first that is none. No digits, or only zeros, make no year.
    const std::string_view head = value.substr(0, 4);
    std::size_t at = 0;
    while (at < head.size() && (head[at] == ' ' || (head[at] >= '\t' && head[at] <= '\r'))) ++at;
    const bool negative = at < head.size() && head[at] == '-';
    if (at < head.size() && (head[at] == '-' || head[at] == '+')) ++at;
    long year = 0;
    for (; at < head.size() && head[at] >= '0' && head[at] <= '9'; ++at) year = year * 10 + (head[at] - '0');
    if (year == 0) return {ValueYear::Kind::kFailed, 0};
    return {ValueYear::Kind::kYear, negative ? -year : year};
}

}  // namespace ombrel::ufhost
