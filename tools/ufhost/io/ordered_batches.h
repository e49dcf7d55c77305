// Batches of work done on several threads and handed back in the order they
// were given: one thread reads and fills batches, workers do each batch's
// work, and the thread that gave them takes them back, oldest first, to
// write them. At most a set number are out at once, so memory is bounded by
// that number of batches, however large the input.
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
class OrderedBatches {
public:
    // `work(batch, worker)` runs on one of `workers` threads, `worker` its
    // number from 0, which tells it whose state (a converter, say) to use.
    // What it throws is thrown again where the batch is taken back.
    OrderedBatches(std::size_t workers, std::size_t mostOut, std::function<void(Batch&, std::size_t)> work)
        : mostOut_(mostOut < 1 ? 1 : mostOut), work_(std::move(work)) {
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
    OrderedBatches(const OrderedBatches&) = delete;
    OrderedBatches& operator=(const OrderedBatches&) = delete;
    // What the workers have not begun is dropped; each waits for the one it is on.
    ~OrderedBatches() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            todo_.clear();
        }
        workReady_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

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
        if (threads_.empty()) {
            out_.push_back(std::make_unique<Slot>(std::move(batch)));
            Slot& slot = *out_.back();
            try {
                work_(*slot.batch, 0);
            } catch (...) {
                slot.error = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            slot.done = true;
        } else {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                out_.push_back(std::make_unique<Slot>(std::move(batch)));
                todo_.push_back(out_.back().get());
            }
            workReady_.notify_one();
        }
        while (!out_.empty() && (out_.size() >= mostOut_ || FrontDone())) TakeBack(done);
    }

    // Every batch out, waited for and handed to `done` in order.
    template <typename Done>
    void Drain(Done done) {
        while (!out_.empty()) TakeBack(done);
    }

    bool Idle() const { return out_.empty(); }

private:
    struct Slot {
        explicit Slot(std::unique_ptr<Batch> given) : batch(std::move(given)) {}
        std::unique_ptr<Batch> batch;
        bool done = false;  // under the lock
        std::exception_ptr error;
    };

    bool FrontDone() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return out_.front()->done;
    }

    template <typename Done>
    void TakeBack(Done& done) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            batchDone_.wait(lock, [this] { return out_.front()->done; });
        }
        // Only this thread adds to out_ or takes from it; the workers hold
        // slots, which do not move.
        std::unique_ptr<Slot> slot = std::move(out_.front());
        out_.pop_front();
        if (slot->error) std::rethrow_exception(slot->error);
        done(*slot->batch);
        spare_.push_back(std::move(slot->batch));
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
            try {
                work_(*slot->batch, worker);
            } catch (...) {
                slot->error = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                slot->done = true;
            }
            batchDone_.notify_one();
        }
    }

    const std::size_t mostOut_;
    const std::function<void(Batch&, std::size_t)> work_;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable batchDone_;
    bool stopping_ = false;
    std::deque<std::unique_ptr<Slot>> out_;  // given and not taken back, oldest first
    std::deque<Slot*> todo_;                 // of those, the ones no worker has begun
    std::vector<std::unique_ptr<Batch>> spare_;
    std::vector<std::thread> threads_;
};

}  // namespace ombrel::ufhost
