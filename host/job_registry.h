// The report jobs that the host has announced and not yet ended.
//
// One record per job, in a doubly linked list from the most recently started
// job (the head) to the oldest. Nothing else in the library reads it: the
// formula functions keep no per-job state, and the per-job set-up and
// tear-down steps are empty. The host calls the job entry points from one
// thread at a time, so the list has no lock: UFStartJob and UFEndJob are the
// library's only entry points that are not to run on two threads at once.
#pragma once

#include <cstdint>

#include "records/entry_point.h"

namespace ombrel {

struct JobRecord {
    std::uint32_t jobId;    // compared for equality only; 0 is an ordinary id
    JobRecord* previous;    // nearer the head; null for the head
    JobRecord* next;        // nearer the tail; null for the tail
    std::uint32_t jobData;  // 0 at creation; for the per-job steps
};

// The head of the list; null while no job is registered.
extern JobRecord* JobList;

// The first record from the head with this id, or null.
JobRecord* FindJob(std::uint32_t jobId) noexcept;

// Per-job set-up, after the record joins the list, and tear-down, before it
// leaves. This library keeps nothing per job, so both are empty; they stay as
// the places where a per-job step belongs, called at the points a job's life
// defines, so that one added later cannot run at the wrong moment.
void PrepareJobData(JobRecord* record) noexcept;
void ReleaseJobData(JobRecord* record) noexcept;

// Where job records come from and go to: the heap in the module
// (job_record_heap.cpp), an allocator that can be made to fail in tests. Null
// means no memory.
JobRecord* AllocateJobRecord() noexcept;
void FreeJobRecord(JobRecord* record) noexcept;

}  // namespace ombrel

// Registers a job once, however often it is started. Without memory for its
// record the job is silently not registered.
OMBREL_ENTRY(void) UFStartJob(std::uint32_t jobId) noexcept;

// Forgets a job; an id that is not registered changes nothing.
OMBREL_ENTRY(void) UFEndJob(std::uint32_t jobId) noexcept;
