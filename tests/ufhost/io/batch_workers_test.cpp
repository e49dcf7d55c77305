// OrderedBatches and BatchesWrittenApart share their workers: with none to
// be had, with one and with several, batches come back in the order given,
// no more are made than may be out, and what work throws is thrown where
// its batch is taken back, after every batch before it and none after.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/ufhost/io/batches_written_apart.h"
#include "tools/ufhost/io/ordered_batches.h"

namespace ombrel::ufhost {
namespace {

int made = 0;  // batches made; only the giving thread makes them

struct Batch {
    Batch() { ++made; }
    void Clear() { index = -1; }
    int index = -1;
    int worked = -1;
};

constexpr int kBatches = 200;
constexpr std::size_t kMostOut = 3;
constexpr int kNoFailure = -1;

// The work: fails on batch `failOn`, and says whose worker did it.
auto Work(std::size_t workers, int failOn) {
    return [workers, failOn](Batch& batch, std::size_t worker) {
        if (worker >= (workers == 0 ? 1 : workers)) throw std::logic_error("worker out of range");
        if (batch.index == failOn) throw std::runtime_error("batch " + std::to_string(failOn));
        batch.worked = batch.index * 7;
    };
}

// What was handed back, and checked as it came.
struct Taken {
    void Add(const Batch& batch) {
        EXPECT_EQ(batch.worked, batch.index * 7);
        indexes.push_back(batch.index);
    }
    std::vector<int> indexes;
};

std::vector<int> FirstOf(int count) {
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i) indexes.push_back(i);
    return indexes;
}

// Every batch, or those before the one that failed and what it threw.
void ExpectHandedBack(const std::vector<int>& indexes, const std::string& failure, int failOn) {
    if (failOn == kNoFailure) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(indexes, FirstOf(kBatches));
    } else {
        EXPECT_EQ(failure, "batch " + std::to_string(failOn));
        EXPECT_EQ(indexes, FirstOf(failOn));
    }
}

struct Case {
    std::size_t workers;
    int failOn;
};

class BatchWorkersTest : public testing::TestWithParam<Case> {};

TEST_P(BatchWorkersTest, OrderedBatchesHandsBackInOrder) {
    const Case c = GetParam();
    made = 0;
    Taken taken;
    std::string failure;
    {
        OrderedBatches<Batch> batches(c.workers, kMostOut, Work(c.workers, c.failOn));
        auto done = [&](Batch& batch) { taken.Add(batch); };
        try {
            for (int i = 0; i < kBatches; ++i) {
                std::unique_ptr<Batch> batch = batches.Fresh();
                EXPECT_EQ(batch->index, -1);
                batch->index = i;
                batches.Give(std::move(batch), done);
            }
            batches.Drain(done);
            EXPECT_TRUE(batches.Idle());
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    }
    EXPECT_LE(made, static_cast<int>(kMostOut));
    ExpectHandedBack(taken.indexes, failure, c.failOn);
}

TEST_P(BatchWorkersTest, BatchesWrittenApartWritesInOrder) {
    const Case c = GetParam();
    made = 0;
    Taken written;  // touched by the writer, read once it has ended
    std::string failure;
    {
        BatchesWrittenApart<Batch> batches(c.workers, kMostOut, Work(c.workers, c.failOn),
                                           [&](Batch& batch) { written.Add(batch); });
        try {
            for (int i = 0; i < kBatches; ++i) {
                std::unique_ptr<Batch> batch = batches.Fresh();
                EXPECT_EQ(batch->index, -1);
                batch->index = i;
                batches.Give(std::move(batch));
            }
            batches.Drain();
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    }
    // One more than may be out: the writer's, between being taken and spare.
    EXPECT_LE(made, static_cast<int>(kMostOut) + 1);
    ExpectHandedBack(written.indexes, failure, c.failOn);
}

// No workers stands for none to be had: the giving thread works each batch.
INSTANTIATE_TEST_SUITE_P(Workers, BatchWorkersTest,
                         testing::Values(Case{0, kNoFailure}, Case{1, kNoFailure}, Case{4, kNoFailure}, Case{0, 0},
                                         Case{1, 57}, Case{4, 57}, Case{4, kBatches - 1}));

}  // namespace
}  // namespace ombrel::ufhost
