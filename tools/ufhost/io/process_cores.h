// How many processors this process may run on: the default number of jobs
// of a command that spreads its work over threads.
#pragma once

namespace ombrel::ufhost {

// The processors of the process's affinity mask (a process confined to a
// few of the machine's cores, by taskset or a container, gets those few),
// else the machine's as the standard library tells them; at least 1.
unsigned ProcessCores();

}  // namespace ombrel::ufhost
