// Job records on the C heap: allocation failure comes back as null, never
// as an exception that could leave an entry point.
#include <cstdlib>

#include "host/job_registry.h"

namespace ombrel {

JobRecord* AllocateJobRecord() noexcept { return static_cast<JobRecord*>(std::malloc(sizeof(JobRecord))); }

void FreeJobRecord(JobRecord* record) noexcept { std::free(record); }

}  // namespace ombrel
