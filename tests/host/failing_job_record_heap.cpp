/*
 * Supplies the job-record allocator over malloc and free, with two counters in between: one makes
 * coming allocations return null, the other follows how many records are still live.
 */
#include "tests/host/failing_job_record_heap.h"

#include <cstdlib>

#include "host/job_registry.h"

namespace ombrel {

namespace {
int failuresToCome = 0;
int live = 0;
}  // namespace

JobRecord* AllocateJobRecord() noexcept {
    if (failuresToCome > 0) {
        --failuresToCome;
        return nullptr;
    }
    auto* record = static_cast<JobRecord*>(std::malloc(sizeof(JobRecord)));
    live += record != nullptr ? 1 : 0;
    return record;
}

void FreeJobRecord(JobRecord* record) noexcept {
    live -= record != nullptr ? 1 : 0;
    std::free(record);
}

namespace test_support {

// Replaces the count rather than adding to it, so 0 cancels failures still pending.
void FailNextJobRecordAllocations(int count) { failuresToCome = count; }

int LiveJobRecords() { return live; }

}  // namespace testing
}  // namespace ombrel
