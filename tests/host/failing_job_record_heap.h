// A job-record allocator for tests: the heap, except that it can be told to
// fail, and it counts what is still allocated.
#pragma once

namespace ombrel::test_support {

// The next `count` allocations fail.
void FailNextJobRecordAllocations(int count);

// Records allocated and not yet freed.
int LiveJobRecords();

}  // namespace ombrel::test_support
