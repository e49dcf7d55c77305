// An input's first record, looked at before the run reads the input: a
// column that the header does not name, or a field number past the fields
// of the first record, is a fault of the command line, to be refused before
// anything is written, not after the inputs before it are. Only a regular
// file can be looked at ahead (AheadSource); standard input from a pipe or
// a terminal, and a pipe named as a file, would need all their bytes kept
// to be read twice, and are checked as they are read.
#pragma once

#include "tools/ufhost/io/opened_input.h"
#include "tools/ufhost/parsing/value_reading.h"

namespace ombrel::ufhost {

// Whether `file`'s first record can be checked ahead: with --column, a
// regular file whose start is not an earlier input's (standard input named
// again starts where its last turn left it). `index` is its place among
// `inputs`.
bool CanCheckAhead(const std::vector<std::unique_ptr<OpenedInput>>& inputs, std::size_t index,
                   const ReadingOptions& options);

// Reads the start of `file` (one that CanCheckAhead) apart from its own
// reading, up to its first record, and throws the RunError::Usage that
// reading it would: "NAME:LINE: why". Nothing for an input whose start
// cannot be read as text (its encoding is refused on its own) or whose
// reading fails: the run says so when it comes to it.
void CheckFirstRecord(const OpenedInput& file, const ReadingOptions& options, char delimiter);

}  // namespace ombrel::ufhost
