// -f/--date-format as the commands that read Dates take it: given several
// times, a list of formats, a value read by the first that reads it.
#pragma once

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/parsing/column_choice.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {

// The format that --date-format gives; RunError::Usage for one that cannot
// be compiled, with the reason.
DateFormats DateFormatOption(const GlobalOptions& global);

// A column's date format: its own, from -c NAME=FORMAT, or else the
// command's; RunError::Usage naming the column for one that cannot be
// compiled.
DateFormats ColumnFormat(const ColumnSpec& column, const DateFormats& command);

}  // namespace ombrel::ufhost
