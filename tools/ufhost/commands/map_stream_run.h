// map's run onto one output: every input in turn, converted onto standard
// output, or onto -o's file, which the output replaces once every input is
// read and all is written.
#pragma once

#include <cstdio>

#include "tools/ufhost/commands/map_plan.h"

namespace ombrel::ufhost {

// The exit status, as RunMap's. `output` is standard output's stream.
int RunMapStream(const MapPlan& plan, std::FILE* output, std::FILE* errors);

}  // namespace ombrel::ufhost
