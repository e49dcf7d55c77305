// The job registry: its order, its links after every change, and what a
// failed allocation leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/job_registry.h"
#include "tests/host/failing_job_record_heap.h"

namespace ombrel {
namespace {

// Walks the list from the head, checking that every record's links agree with
// its neighbours', and returns the ids in list order.
::testing::AssertionResult ListIs(const std::vector<std::uint32_t>& expected) {
    std::vector<std::uint32_t> ids;
    const JobRecord* previous = nullptr;
    for (const JobRecord* record = JobList; record != nullptr; record = record->next) {
        if (record->previous != previous) {
            return ::testing::AssertionFailure() << "job " << record->jobId << " links back to the wrong record";
        }
        if (record->jobData != 0) {
            return ::testing::AssertionFailure() << "job " << record->jobId << " has job data " << record->jobData;
        }
        ids.push_back(record->jobId);
        previous = record;
        if (ids.size() > expected.size()) {
            break;  // also stops a loop in the links
        }
    }
    if (ids != expected) {
        return ::testing::AssertionFailure() << "list holds " << ::testing::PrintToString(ids);
    }
    if (test_support::LiveJobRecords() != static_cast<int>(expected.size())) {
        return ::testing::AssertionFailure() << test_support::LiveJobRecords() << " records allocated";
    }
    return ::testing::AssertionSuccess();
}

class JobRegistry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(JobList, nullptr); }
    void TearDown() override {
        test_support::FailNextJobRecordAllocations(0);
        while (JobList != nullptr) {
            UFEndJob(JobList->jobId);
        }
    }
};

TEST_F(JobRegistry, StartingTwiceRegistersOnce) {
    UFStartJob(7);
    UFStartJob(7);
    EXPECT_TRUE(ListIs({7}));
    UFEndJob(7);
    EXPECT_TRUE(ListIs({}));
}

TEST_F(JobRegistry, EndingAnUnknownJobChangesNothing) {
    UFEndJob(7);
    EXPECT_TRUE(ListIs({}));
    UFStartJob(1);
    UFEndJob(2);
    EXPECT_TRUE(ListIs({1}));
}

TEST_F(JobRegistry, NewestFirstAndConsistentAfterEachRemoval) {
    UFStartJob(1);
    UFStartJob(2);
    UFStartJob(3);
    EXPECT_TRUE(ListIs({3, 2, 1}));
    EXPECT_EQ(FindJob(2), JobList->next);
    UFEndJob(2);  // middle
    EXPECT_TRUE(ListIs({3, 1}));
    UFEndJob(3);  // head
    EXPECT_TRUE(ListIs({1}));
    UFEndJob(1);  // last
    EXPECT_TRUE(ListIs({}));
    EXPECT_EQ(JobList, nullptr);
}

TEST_F(JobRegistry, RemovingTheTail) {
    UFStartJob(1);
    UFStartJob(2);
    UFEndJob(1);
    EXPECT_TRUE(ListIs({2}));
}

TEST_F(JobRegistry, ZeroAndTheLargestIdAreOrdinary) {
    UFStartJob(0);
    UFStartJob(UINT32_MAX);
    EXPECT_TRUE(ListIs({UINT32_MAX, 0}));
    EXPECT_NE(FindJob(0), nullptr);
    UFEndJob(0);
    EXPECT_TRUE(ListIs({UINT32_MAX}));
}

TEST_F(JobRegistry, FailedAllocationRegistersNothing) {
    UFStartJob(1);
    test_support::FailNextJobRecordAllocations(1);
    UFStartJob(5);
    EXPECT_TRUE(ListIs({1}));
    EXPECT_EQ(FindJob(5), nullptr);
    UFEndJob(5);  // finds nothing, does nothing
    EXPECT_TRUE(ListIs({1}));
    UFStartJob(5);  // memory again: registers now
    EXPECT_TRUE(ListIs({5, 1}));
}

}  // namespace
}  // namespace ombrel
