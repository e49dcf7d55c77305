// A calendar date as year, month and day, each in 16 bits as the host keeps
// them: the year signed, month and day unsigned.
#pragma once

#include <cstdint>

namespace ombrel {

struct Ymd {
    std::int16_t year;
    std::uint16_t month;  // 1 to 12 for a valid date
    std::uint16_t day;
    friend constexpr bool operator==(const Ymd&, const Ymd&) = default;
};

}  // namespace ombrel
