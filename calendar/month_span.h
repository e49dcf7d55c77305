// trunc(n * 30.6001): the days before month n in the host's month count,
// where March is month 4 and the count runs on through the next February.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/truncation.h"

namespace ombrel {

namespace month_span_detail {

// Both directions of the conversion need it for small n only: n is e in
// [-7, 15] when decoding (calendar/decode_steps.h), and month + 1 in [4, 15]
// for a valid date. Those values come from this table, made at compile time
// with the same double arithmetic; any other n is computed.
inline constexpr int kFirst = -16;
inline constexpr int kLast = 16;

constexpr std::array<std::int32_t, kLast - kFirst + 1> MakeTable() {
    std::array<std::int32_t, kLast - kFirst + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = TruncateToInt32((kFirst + static_cast<int>(i)) * 30.6001);
    }
    return table;
}

inline constexpr auto kTable = MakeTable();

}  // namespace month_span_detail

constexpr std::int32_t MonthSpanDays(std::int32_t n) noexcept {
    using namespace month_span_detail;
    if (n >= kFirst && n <= kLast) {
        return kTable[static_cast<std::size_t>(n - kFirst)];
    }
    return TruncateToInt32(n * 30.6001);
}

static_assert(MonthSpanDays(4) == 122 && MonthSpanDays(14) == 428 && MonthSpanDays(-3) == -91);

}  // namespace ombrel
