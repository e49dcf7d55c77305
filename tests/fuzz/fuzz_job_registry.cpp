// UFStartJob and UFEndJob in any order with any ids, allocations failing at
// times, against a plain model of the list; the links are checked after
// every step.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

#include "host/job_registry.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/host/failing_job_record_heap.h"

namespace {

void CheckList(const std::deque<std::uint32_t>& model) {
    const ombrel::JobRecord* previous = nullptr;
    std::size_t at = 0;
    for (const ombrel::JobRecord* record = ombrel::JobList; record != nullptr; record = record->next, ++at) {
        FUZZ_CHECK(at < model.size());
        FUZZ_CHECK(record->jobId == model[at]);
        FUZZ_CHECK(record->previous == previous);
        FUZZ_CHECK(record->jobData == 0);
        previous = record;
    }
    FUZZ_CHECK(at == model.size());
    FUZZ_CHECK(ombrel::test_support::LiveJobRecords() == static_cast<int>(model.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::deque<std::uint32_t> model;  // head first
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t op = data[at++];
        // Small ids collide often; with the top bit set, four more bytes give any id.
        std::uint32_t id = op & 0x07;
        if ((op & 0x80) != 0 && at + 4 <= size) {
            std::memcpy(&id, data + at, sizeof id);
            at += 4;
        }
        const bool known = std::find(model.begin(), model.end(), id) != model.end();
        switch ((op >> 3) % 3) {
        case 0:
            UFStartJob(id);
            if (!known) model.push_front(id);
            break;
        case 1:
            UFEndJob(id);
            if (known) model.erase(std::find(model.begin(), model.end(), id));
            break;
        default:
            ombrel::test_support::FailNextJobRecordAllocations(1);
            UFStartJob(id);  // a new job is not registered; a known one stays
            ombrel::test_support::FailNextJobRecordAllocations(0);
            break;
        }
        CheckList(model);
        FUZZ_CHECK((ombrel::FindJob(id) != nullptr) == (std::find(model.begin(), model.end(), id) != model.end()));
    }
    while (ombrel::JobList != nullptr) UFEndJob(ombrel::JobList->jobId);
    return 0;
}
