// The years of a command's values, counted without writing anything: what
// scan reports and map --dry-run previews. Each input is read as map reads
// it (whole lines, or the chosen fields of CSV records), each value in its
// column's own formats, and counted into its column's tally.
#pragma once

#include <cstdio>
#include <vector>

#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/parsing/value_reading.h"
#include "tools/ufhost/survey/year_tally.h"

namespace ombrel::ufhost {

// For each column chosen, in the order chosen (or for whole lines, one):
// the formats its Dates are read in, and its tally.
struct SurveyColumn {
    DateFormats formats;
    YearTally tally;
};

// Reads one input, as `text` (DecodedInputs') gives it, into the columns'
// tallies; `strings`: the values are
// date-time strings, each year its leading one. Messages about the reading
// go to `errors`. RunError::Usage for a header without a chosen column.
InputRead SurveyInput(const OpenedInput& file, TextSource& text, const ReadingOptions& options, bool strings,
                      char delimiter, std::vector<SurveyColumn>& columns, std::FILE* errors);

}  // namespace ombrel::ufhost
