#include "tools/ufhost/messages/count_text.h"

namespace ombrel::ufhost {

std::string WithSeparators(std::int64_t n) {
    const bool negative = n < 0;
    // The magnitude in unsigned arithmetic, where the most negative has one.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0) digits += ',';
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
    if (negative) digits += '-';
    return {digits.rbegin(), digits.rend()};
}

}  // namespace ombrel::ufhost
