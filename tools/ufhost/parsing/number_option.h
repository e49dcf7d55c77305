// Every number that the command line gives (--max-errors, --field-limit,
// --width, a column's number), read by one checked parser: plain decimal
// digits, within the option's range, the same range on every build. A value
// that is empty, holds anything but digits, or lies outside the range is
// refused with a message that names the option; nothing wraps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

struct NumberRange {
    std::uint64_t least;
    std::uint64_t most;
    std::string_view what;  // "a number of columns", "a field number"
};

// The value of `text` for `option`, or RunError::Usage: "--width takes a
// number of columns from 20 to 1000, not '4294967316'".
std::uint64_t NumberOption(std::string_view option, std::string_view text, const NumberRange& range);

}  // namespace ombrel::ufhost
