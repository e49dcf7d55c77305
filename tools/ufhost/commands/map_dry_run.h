// map --dry-run: for each input and each column, what the run would do, as
// scan tells it for the column's Number; nothing is written.
#pragma once

#include <cstdio>

#include "tools/ufhost/commands/map_plan.h"

namespace ombrel::ufhost {

// The tale on `output`, and the status that the run would end with: what
// the run refuses before it reads (an -o that names no regular file) it
// refuses alike; an input that the run would refuse (one that cannot be
// opened, of another encoding than the output's, without a column, a file
// that --in-place cannot replace) is told in its turn on `errors`, and the
// others are still read, as --in-place goes on to the next file.
int RunMapDryRun(const MapPlan& plan, std::FILE* output, std::FILE* errors);

}  // namespace ombrel::ufhost
