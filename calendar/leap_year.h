// Which years have a 29 February.
#pragma once

#include <cstdint>

namespace ombrel {

// Gregorian rule from 1582, the year of the reform, Julian before it. The
// Julian test takes the signed remainder: -4 and -8 are leap, -1 to -3 not.
constexpr bool IsLeapYear(std::int32_t year) noexcept {
    if (year >= 1582) {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }
    return year % 4 == 0;
}

}  // namespace ombrel
