// Batches of work done on several threads and written in the order they
// were given, by a thread of their own: one thread reads and fills batches,
// workers do each batch's work, and a writer takes them, oldest first, and
// writes them, so that reading and writing go on side by side. At most a set
// number are out at once, so memory is bounded by that number of batches,
// however large the input. (OrderedBatches hands them back to the thread
// that gave them instead.)
//
// What the writer does runs only between Give and Drain: once Drain has
// returned, the giving thread may write on its own, and the writer touches
// nothing until the next batch is given. What work or write throws is
// thrown again by the next Give or Drain, and nothing is written after it.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "tools/ufhost/io/batch_workers.h"

namespace ombrel::ufhost {

// `Batch` has Clear(), which empties it for reuse and keeps its storage.
template <typename Batch>
class BatchesWrittenApart : private BatchWorkers<Batch> {
public:
    // `work(batch, worker)` runs on one of `workers` threads, `worker` its
    // number from 0; `write(batch)` on the writer, in the order given.
    BatchesWrittenApart(std::size_t workers, std::size_t mostOut, std::function<void(Batch&, std::size_t)> work,
                        std::function<void(Batch&)> write)
        : BatchWorkers<Batch>(std::move(work)), mostOut_(mostOut < 1 ? 1 : mostOut), write_(std::move(write)) {
        try {
            writer_ = std::thread([this] { WriteInTurn(); });
        } catch (const std::system_error&) {
            // No thread for the writer: the giving thread writes, as
            // OrderedBatches does.
        }
        this->StartWorkers(workers);
    }
    BatchesWrittenApart(const BatchesWrittenApart&) = delete;
    BatchesWrittenApart& operator=(const BatchesWrittenApart&) = delete;
    // What is not begun is dropped; each thread finishes the batch it is on.
    ~BatchesWrittenApart() {
        this->Stop();
        if (writer_.joinable()) writer_.join();
    }

    // An empty batch to fill: one written before, or a new one.
    std::unique_ptr<Batch> Fresh() {
        std::unique_ptr<Batch> batch;
        {
            const std::lock_guard<std::mutex> lock(this->mutex_);
            if (!spare_.empty()) {
                batch = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (!batch) return std::make_unique<Batch>();
        batch->Clear();
        return batch;
    }

    // Hands `batch` to the workers, then waits while as many as may be
    // are out.
    void Give(std::unique_ptr<Batch> batch) {
        Slot* slot = nullptr;
        {
            const std::lock_guard<std::mutex> lock(this->mutex_);
            out_.push_back(std::make_unique<Slot>(std::move(batch)));
            slot = out_.back().get();
        }
        this->Hand(*slot);
        if (!writer_.joinable()) {
            while (!out_.empty() && (out_.size() >= mostOut_ || FrontDone())) WriteFrontHere();
            return;
        }
        std::unique_lock<std::mutex> lock(this->mutex_);
        this->changed_.wait(lock, [this] { return out_.size() < mostOut_ || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

    // Every batch out written, in order.
    void Drain() {
        if (!writer_.joinable()) {
            while (!out_.empty()) WriteFrontHere();
            return;
        }
        std::unique_lock<std::mutex> lock(this->mutex_);
        this->changed_.wait(lock, [this] { return (out_.empty() && !writing_) || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    using Slot = typename BatchWorkers<Batch>::Slot;

    bool FrontDone() {
        const std::lock_guard<std::mutex> lock(this->mutex_);
        return out_.front()->done;
    }

    // Without a writer thread: the oldest batch, once done, written here.
    void WriteFrontHere() {
        std::unique_ptr<Slot> slot;
        {
            std::unique_lock<std::mutex> lock(this->mutex_);
            this->changed_.wait(lock, [this] { return out_.front()->done; });
            slot = std::move(out_.front());
            out_.pop_front();
        }
        if (slot->error) std::rethrow_exception(slot->error);
        write_(*slot->batch);
        const std::lock_guard<std::mutex> lock(this->mutex_);
        spare_.push_back(std::move(slot->batch));
    }

    void WriteInTurn() {
        std::unique_lock<std::mutex> lock(this->mutex_);
        for (;;) {
            this->changed_.wait(lock, [this] { return this->stopping_ || (!out_.empty() && out_.front()->done); });
            if (this->stopping_) return;
            // Only this thread takes from out_; the giver adds at its back,
            // and the workers hold slots, which do not move.
            std::unique_ptr<Slot> slot = std::move(out_.front());
            out_.pop_front();
            writing_ = true;
            lock.unlock();
            std::exception_ptr error = slot->error;
            if (!error) {
                try {
                    write_(*slot->batch);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            lock.lock();
            writing_ = false;
            spare_.push_back(std::move(slot->batch));
            if (error) failure_ = error;
            this->changed_.notify_all();
            if (error) return;  // nothing is written after it
        }
    }

    const std::size_t mostOut_;
    const std::function<void(Batch&)> write_;
    // changed_ tells, besides a batch done, of one written and of a failure.
    bool writing_ = false;
    std::exception_ptr failure_;
    std::deque<std::unique_ptr<Slot>> out_;  // given and not yet taken to be written, oldest first
    std::vector<std::unique_ptr<Batch>> spare_;
    // Last: it ends before what it uses goes.
    std::thread writer_;
};

}  // namespace ombrel::ufhost
