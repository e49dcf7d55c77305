// Batches of work done on several threads and handed back in the order they
// were given: one thread reads and fills batches, workers do each batch's
// work, and the thread that gave them takes them back, oldest first, to
// write them. At most a set number are out at once, so memory is bounded by
// that number of batches, however large the input.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "tools/ufhost/io/batch_workers.h"

namespace ombrel::ufhost {

// `Batch` has Clear(), which empties it for reuse and keeps its storage.
template <typename Batch>
class OrderedBatches : private BatchWorkers<Batch> {
public:
    // `work(batch, worker)` runs on one of `workers` threads, `worker` its
    // number from 0, which tells it whose state (a converter, say) to use.
    // What it throws is thrown again where the batch is taken back.
    OrderedBatches(std::size_t workers, std::size_t mostOut, std::function<void(Batch&, std::size_t)> work)
        : BatchWorkers<Batch>(std::move(work)), mostOut_(mostOut < 1 ? 1 : mostOut) {
        this->StartWorkers(workers);
    }
    OrderedBatches(const OrderedBatches&) = delete;
    OrderedBatches& operator=(const OrderedBatches&) = delete;
    // What the workers have not begun is dropped; each waits for the one it is on.
    ~OrderedBatches() { this->Stop(); }

    // An empty batch to fill: one taken back before, or a new one.
    std::unique_ptr<Batch> Fresh() {
        if (spare_.empty()) return std::make_unique<Batch>();
        std::unique_ptr<Batch> batch = std::move(spare_.back());
        spare_.pop_back();
        batch->Clear();
        return batch;
    }

    // Hands `batch` to the workers. Then the oldest batches that are done
    // go to `done(batch)`, in order, and while as many as may be are out,
    // the oldest is waited for.
    template <typename Done>
    void Give(std::unique_ptr<Batch> batch, Done done) {
        out_.push_back(std::make_unique<Slot>(std::move(batch)));
        this->Hand(*out_.back());
        while (!out_.empty() && (out_.size() >= mostOut_ || FrontDone())) TakeBack(done);
    }

    // Every batch out, waited for and handed to `done` in order.
    template <typename Done>
    void Drain(Done done) {
        while (!out_.empty()) TakeBack(done);
    }

    bool Idle() const { return out_.empty(); }

private:
    using Slot = typename BatchWorkers<Batch>::Slot;

    bool FrontDone() {
        const std::lock_guard<std::mutex> lock(this->mutex_);
        return out_.front()->done;
    }

    template <typename Done>
    void TakeBack(Done& done) {
        {
            std::unique_lock<std::mutex> lock(this->mutex_);
            this->changed_.wait(lock, [this] { return out_.front()->done; });
        }
        // Only this thread adds to out_ or takes from it; the workers hold
        // slots, which do not move.
        std::unique_ptr<Slot> slot = std::move(out_.front());
        out_.pop_front();
        if (slot->error) std::rethrow_exception(slot->error);
        done(*slot->batch);
        spare_.push_back(std::move(slot->batch));
    }

    const std::size_t mostOut_;
    std::deque<std::unique_ptr<Slot>> out_;  // given and not taken back, oldest first
    std::vector<std::unique_ptr<Batch>> spare_;
};

}  // namespace ombrel::ufhost
