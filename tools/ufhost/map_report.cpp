/*
 * Groups counts by thousands for people to read, and ends a run's failure messages with one line
 * that counts the failures beyond the shown limit.
 */
#include "tools/ufhost/map_report.h"

namespace ombrel::ufhost {

std::string WithSeparators(std::int64_t n) {
    const bool negative = n < 0;
    // The magnitude in unsigned arithmetic, where the most negative has one.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits;
    int count = 0;
    // Digits come lowest first, so -1234567 builds "765,432,1-", which is reversed at the end;
    // testing after the body lets 0 yield "0".
    do {
        if (count > 0 && count % 3 == 0) digits += ',';
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++count;
    } while (magnitude != 0);
    if (negative) digits += '-';
    return {digits.rbegin(), digits.rend()};
}

void FailureLog::Finish(const MapCounts& counts, const char* units) const {
    // With a limit of 10, 12 failures give "2 more"; a limit of 0 gives no line.
    if (mostShown_ == 0 || failed_ <= mostShown_) return;
    progress_.Message(WithSeparators(failed_ - mostShown_) + " more " + units + " failed (" + WithSeparators(failed_) +
                      " of " + WithSeparators(counts.units) + ")");
}

}  // namespace ombrel::ufhost
