/*
 * Tracks started jobs in a list that UFStartJob extends at the head and UFEndJob unlinks from,
 * each looking the id up through FindJob first.
 */
#include "host/job_registry.h"

namespace ombrel {

constinit JobRecord* JobList = nullptr;

JobRecord* FindJob(std::uint32_t jobId) noexcept {
    for (JobRecord* record = JobList; record != nullptr; record = record->next) {
        if (record->jobId == jobId) {
            return record;
        }
    }
    return nullptr;
}

void PrepareJobData(JobRecord* /*record*/) noexcept {}

void ReleaseJobData(JobRecord* /*record*/) noexcept {}

}  // namespace ombrel

OMBREL_ENTRY(void) UFStartJob(std::uint32_t jobId) noexcept {
    using namespace ombrel;
    if (FindJob(jobId) != nullptr) {
        return;
    }
    // Allocated before any link changes, so a failure leaves the list as it was.
    JobRecord* record = AllocateJobRecord();
    if (record == nullptr) {
        return;
    }
    *record = JobRecord{jobId, nullptr, JobList, 0};
    if (JobList != nullptr) {
        JobList->previous = record;
    }
    JobList = record;
    PrepareJobData(record);
}

OMBREL_ENTRY(void) UFEndJob(std::uint32_t jobId) noexcept {
    using namespace ombrel;
    JobRecord* record = FindJob(jobId);
    if (record == nullptr) {
        return;
    }
    ReleaseJobData(record);
    // Without a previous record this is the head, so JobList itself moves on; ending the only job
    // leaves it null.
    if (record->previous != nullptr) {
        record->previous->next = record->next;
    } else {
        JobList = record->next;
    }
    if (record->next != nullptr) {
        record->next->previous = record->previous;
    }
    // Freed last, because the relinking above still reads its pointers.
    FreeJobRecord(record);
}
