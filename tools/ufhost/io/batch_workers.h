// The workers behind OrderedBatches and BatchesWrittenApart: threads that
// take the batches handed to them, oldest first, and do each one's work.
// Where the batches go when done is the class built on it's own affair; it
// keeps them in slots, which do not move while a worker holds them.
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

template <typename Batch>
class BatchWorkers {
public:
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

protected:
    struct Slot {
        explicit Slot(std::unique_ptr<Batch> given) : batch(std::move(given)) {}
        std::unique_ptr<Batch> batch;
        bool done = false;  // under the lock
        std::exception_ptr error;
    };

    // `work(batch, worker)` runs on one of the workers, `worker` its number
    // from 0, which tells it whose state (a converter, say) to use.
    explicit BatchWorkers(std::function<void(Batch&, std::size_t)> work) : work_(std::move(work)) {}
    // A backstop: the class built on this stops the workers itself, before
    // what they use goes.
    ~BatchWorkers() { Stop(); }

    // Called once the class built on this is ready for them to run.
    void StartWorkers(std::size_t workers) {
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

    bool NoWorkers() const { return threads_.empty(); }

    // `slot`, already among the caller's batches out, to a worker, or with
    // none worked here.
    void Hand(Slot& slot) {
        if (threads_.empty()) {
            Run(slot, 0);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            todo_.push_back(&slot);
        }
        workReady_.notify_one();
    }

    // What the workers have not begun is dropped; each waits for the one it
    // is on. Waiters on `changed_` are woken to see `stopping_`.
    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            todo_.clear();
        }
        workReady_.notify_all();
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

    std::mutex mutex_;
    std::condition_variable changed_;  // a batch done, and what the class built on this adds
    bool stopping_ = false;            // under the lock

private:
    // What work throws is kept in the slot, to be thrown again where the
    // batch is taken back.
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

    const std::function<void(Batch&, std::size_t)> work_;
    std::condition_variable workReady_;
    std::deque<Slot*> todo_;  // handed and not yet begun, oldest first
    std::vector<std::thread> threads_;
};

}  // namespace ombrel::ufhost
