// The century rule of DateTo2000 and DTSTo2000 for one column, as SQL: the
// condition that the function would move a value, and the moved value.
//
// The rule is the module's, for a cutoff year that the Number gives
// (CutoffYear), clamped to the years that can move (1899: none moves):
// - DateTo2000 on a date or timestamp: its year read as the module reads it
//   (1 to 99 as 1901 to 1999), moved when in 1900 to the cutoff, to the same
//   month, day and time 100 years later (2000 for the years 1 to 99);
// - DateTo2000 on text: a whole value YYYY-MM-DD, or YYYY-MM-DD HH:MM:SS
//   with an optional fraction of a second after ".", holding a real day
//   and time, its year as for a date; its year's digits become "20" and the
//   rest stays as it is (0050 and 1950 both become 2050);
// - DTSTo2000 on text: the year that the first four characters give; in
//   1900 to 1999 only as "19" and two ASCII digits (a blank, a sign or a
//   short string reads as a smaller year, or none, and stays), whose "19"
//   becomes "20". A value that is no year (the call fails) stays too.
// NULL never moves.
#pragma once

#include <cstdint>
#include <string>

#include "tools/ufhost/sql/sql_dialect.h"

namespace ombrel::ufhost {

enum class CenturyFunction { kDateTo2000, kDtsTo2000 };

struct ColumnMoveSql {
    std::string moves;  // a condition: the function would move the value
    std::string moved;  // the value moved, for one that moves
};

// `column` is the quoted name; `movingCutoff` from 1899 to 1999.
ColumnMoveSql CenturyMoveSql(const SqlDialect& dialect, CenturyFunction function, ColumnKind kind,
                             std::int32_t movingCutoff, const std::string& column);

// The cutoff that a Number (as the host passes it, times 100) gives,
// clamped: 1899 when no year moves, 1999 at most.
std::int32_t MovingCutoffYear(double number) noexcept;

}  // namespace ombrel::ufhost
