// A race test's harness: the same work on several threads at once, each
// result held against what one thread alone gave for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace ombrel::test_support {

// `alone[i]` is what one thread gave for item i; `named(i)` names the item
// in a message. Each of `threads` threads makes its own state (`makeState()`,
// for what may not be shared) and gives `compute(state, i)` for every item,
// `rounds` times over. Each starts at its own place in the list, so that at
// every moment the threads work on different items, and all start at once.
// A thread's first result that differs is reported, with how many did.
template <typename MakeState, typename Compute, typename Named>
void ExpectEachThreadGivesWhatOneGave(unsigned threads, int rounds,
                                      const std::vector<std::string> &alone,
                                      MakeState makeState, Compute compute,
                                      Named named) {
  std::atomic<unsigned> ready{0};
  std::vector<std::size_t> differences(threads, 0);
  std::vector<std::string> firstDifference(threads);
  std::vector<std::thread> running;
  const std::size_t items = alone.size();
  for (unsigned t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      auto state = makeState();
      ready.fetch_add(1);
      while (ready.load() < threads)
        std::this_thread::yield();
      for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < items; ++k) {
          const std::size_t i = (k + t * items / threads) % items;
          const std::string result = compute(state, i);
          if (result != alone[i] && differences[t]++ == 0) {
            // Piece by piece: no temporaries on a thread that races.
            std::string &first = firstDifference[t];
            first = named(i);
            first += " gave ";
            first += result;
            first += ", alone ";
            first += alone[i];
          }
        }
      }
    });
  }
  for (std::thread &thread : running)
    thread.join();
  for (unsigned t = 0; t < threads; ++t) {
    EXPECT_EQ(differences[t], 0U)
        << "thread " << t << ": " << firstDifference[t];
  }
}

} // namespace ombrel::test_support
