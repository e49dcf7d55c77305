/*
 * Reads an option's text digit by digit into a value held just above the range once it is past it,
 * so one test at the end settles every refusal.
 */
#include "tools/ufhost/parsing/number_option.h"

#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/parsing/text_characters.h"

namespace ombrel::ufhost {

std::uint64_t NumberOption(std::string_view option, std::string_view text, const NumberRange& range) {
    std::uint64_t value = 0;
    bool valid = !text.empty();
    for (const char c : text) {
        if (!IsDigit(c)) {
            valid = false;
            break;
        }
        // value * 10 + digit > most, asked without computing it: the value
        // stops one past `most` (below 2^64 - 1 in every range), and
        // nothing wraps.
        const auto digit = static_cast<std::uint64_t>(c - '0');
        const bool past = value > range.most / 10 || (value == range.most / 10 && digit > range.most % 10);
        // With a most of 1000, "4294967316" reaches 429, then becomes 1001 and stays there, as
        // 1001 > 100 at each later digit.
        value = past ? range.most + 1 : value * 10 + digit;
    }
    // `valid` is needed beside the range: "12x" stops with 12, and an empty text leaves 0.
    if (valid && value >= range.least && value <= range.most) return value;
    throw RunError::Usage(std::string(option) + " takes " + std::string(range.what) + " from " +
                          std::to_string(range.least) + " to " + std::to_string(range.most) + ", not " +
                          ShownValue(text));
}

}  // namespace ombrel::ufhost
