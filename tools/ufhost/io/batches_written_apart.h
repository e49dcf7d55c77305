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

#include <condition_variable>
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

namespace ombrel::ufhost {

// `Batch` has Clear(), which empties it for reuse and keeps its storage.
template <typename Batch>
class BatchesWrittenApart {
public:
    // `work(batch, worker)` runs on one of `workers` threads, `worker` its
    // number from 0; `write(batch)` on the writer, in the order given.
    BatchesWrittenApart(std::size_t workers, std::size_t mostOut, std::function<void(Batch&, std::size_t)> work,
                        std::function<void(Batch&)> write)
        : mostOut_(mostOut < 1 ? 1 : mostOut), work_(std::move(work)), write_(std::move(write)) {
        try {
            writer_ = std::thread([this] { WriteInTurn(); });
        } catch (const std::system_error&) {
            // No thread for the writer: the giving thread writes, as
            // OrderedBatches does.
        }
        threads_.reserve(workers);
        for (std::size_t i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this, i] { Work(i); });
            } catch (const std::system_error&) {
                // No more threads to be had: the batches are worked on those
                // there are, or with none on the thread that gives them.
                break;
            }
        }
    }
    BatchesWrittenApart(const BatchesWrittenApart&) = delete;
    BatchesWrittenApart& operator=(const BatchesWrittenApart&) = delete;
    // What is not begun is dropped; each thread finishes the batch it is on.
    ~BatchesWrittenApart() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            todo_.clear();
        }
        workReady_.notify_all();
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        if (writer_.joinable()) writer_.join();
    }

    // An empty batch to fill: one written before, or a new one.
    std::unique_ptr<Batch> Fresh() {
        std::unique_ptr<Batch> batch;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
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
            const std::lock_guard<std::mutex> lock(mutex_);
            out_.push_back(std::make_unique<Slot>(std::move(batch)));
            slot = out_.back().get();
            if (!threads_.empty()) todo_.push_back(slot);
        }
        if (threads_.empty()) {
            Run(*slot, 0);
        } else {
            workReady_.notify_one();
        }
        if (!writer_.joinable()) {
            while (!out_.empty() && (out_.size() >= mostOut_ || FrontDone())) WriteFrontHere();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return out_.size() < mostOut_ || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

    // Every batch out written, in order.
    void Drain() {
        if (!writer_.joinable()) {
            while (!out_.empty()) WriteFrontHere();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return (out_.empty() && !writing_) || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    struct Slot {
        explicit Slot(std::unique_ptr<Batch> given) : batch(std::move(given)) {}
        std::unique_ptr<Batch> batch;
        bool done = false;  // under the lock
        std::exception_ptr error;
    };

    void Run(Slot& slot, std::size_t worker) {
        try {
            work_(*slot.batch, worker);
        } catch (...) {
            slot.error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            slot.done = true;
        }
        changed_.notify_all();
    }

    bool FrontDone() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return out_.front()->done;
    }

    // Without a writer thread: the oldest batch, once done, written here.
    void WriteFrontHere() {
        std::unique_ptr<Slot> slot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return out_.front()->done; });
            slot = std::move(out_.front());
            out_.pop_front();
        }
        if (slot->error) std::rethrow_exception(slot->error);
        write_(*slot->batch);
        const std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(slot->batch));
    }

    void WriteInTurn() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || (!out_.empty() && out_.front()->done); });
            if (stopping_) return;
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
            changed_.notify_all();
            if (error) return;  // nothing is written after it
        }
    }

    void Work(std::size_t worker) {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                workReady_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
                if (stopping_) return;
                slot = todo_.front();
                todo_.pop_front();
            }
            Run(*slot, worker);
        }
    }

    const std::size_t mostOut_;
    const std::function<void(Batch&, std::size_t)> work_;
    const std::function<void(Batch&)> write_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable changed_;  // a batch done, one written, a failure, the end
    bool stopping_ = false;
    bool writing_ = false;
    std::exception_ptr failure_;
    std::deque<std::unique_ptr<Slot>> out_;  // given and not yet taken to be written, oldest first
    std::deque<Slot*> todo_;                 // of those, the ones no worker has begun
    std::vector<std::unique_ptr<Batch>> spare_;
    // Last: they end before what they use goes.
    std::vector<std::thread> threads_;
    std::thread writer_;
};

}  // namespace ombrel::ufhost
