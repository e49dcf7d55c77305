// -f/--date-format as the commands that read Dates take it.
#pragma once

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/values/date_text.h"

namespace ombrel::ufhost {

// The format that --date-format gives; RunError::Usage for one that cannot
// be compiled, with the reason.
DateFormat DateFormatOption(const GlobalOptions& global);

}  // namespace ombrel::ufhost
