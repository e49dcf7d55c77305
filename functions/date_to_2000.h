// DateTo2000(Date, Number) -> Date: moves a twentieth-century Date forward one
// hundred years when its year is not later than the cutoff year.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"
#include "records/call_records.h"
#include "records/entry_point.h"

namespace ombrel {

// The Date that DateTo2000 returns for a Date and a Number (the formula value
// times 100, which gives the cutoff year). Years 1 to 99 read as 1901 to
// 1999; a moved date keeps its month and day.
DayNumber MoveDateTo2000(DayNumber date, double number) noexcept;

}  // namespace ombrel

// Threads: it reads its call block and writes its result slot, and nothing
// else. The move comes from compile-time tables, with no validated encode at
// call time, so it never writes February's entry of MonthLengths: calls with
// call blocks of their own may run on several threads at once.
//
// Argument 1 a Date, argument 2 a Number. Writes the Date into the result slot
// and returns 0; fails only when the block lacks an argument.
OMBREL_ENTRY(std::int32_t) DateTo2000(ombrel::CallBlock* block) noexcept;
