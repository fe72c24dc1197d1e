#include "platform/task_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/extended.h"

namespace velmora {
namespace {

// Every item runs exactly once, on a slot below the thread count, for counts below, at and far
// above the number of threads.
TEST(RunTasks, RunsEveryItemOnceOnASlotBelowTheThreadCount) {
  struct Case {
    std::size_t count;
    unsigned threads;
  } const cases[] = {{0, 4}, {1, 1}, {1, 8}, {3, 8}, {7, 0}, {100, 1}, {1000, 3}, {5000, 8}};
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> runs(c.count);
    std::atomic<unsigned> highest_slot{0};
    RunTasks(c.count, c.threads, [&](std::size_t item, unsigned slot) {
      ++runs[item];
      unsigned seen = highest_slot.load();
      while (slot > seen && !highest_slot.compare_exchange_weak(seen, slot)) {
      }
    });
    for (std::size_t k = 0; k < c.count; ++k)
      ASSERT_EQ(runs[k].load(), 1) << c.count << " items on " << c.threads << ", item " << k;
    EXPECT_LT(highest_slot.load(), std::max(c.threads, 1u)) << c.count << " items";
  }
}

// Slots stand for threads: two items running at the same time never share one, so scratch
// kept per slot needs no lock.
TEST(RunTasks, ItemsRunningTogetherNeverShareASlot) {
  constexpr unsigned kThreads = 4;
  std::vector<std::atomic<int>> busy(kThreads);
  std::atomic<bool> shared{false};
  std::mutex m;
  std::set<std::thread::id> threads;
  RunTasks(400, kThreads, [&](std::size_t, unsigned slot) {
    if (busy[slot]++ != 0) shared = true;
    {
      std::lock_guard<std::mutex> lock(m);
      threads.insert(std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    --busy[slot];
  });
  EXPECT_FALSE(shared.load());
  EXPECT_LE(threads.size(), kThreads);
}

// The error thrown is that of the lowest failing item, as a run in order would meet it first,
// however the threads happen to be timed; the lower items all ran.
TEST(RunTasks, ThrowsTheLowestFailureWhateverTheTiming) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::atomic<int>> runs(200);
      try {
        RunTasks(200, threads, [&](std::size_t item, unsigned) {
          ++runs[item];
          // The higher failure comes quickly, the lower one late.
          if (item == 150) throw std::runtime_error("150");
          if (item == 40) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            throw std::runtime_error("40");
          }
        });
        ADD_FAILURE() << "no error on " << threads << " threads";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "40") << threads << " threads";
      }
      for (std::size_t k = 0; k <= 40; ++k)
        ASSERT_EQ(runs[k].load(), 1) << threads << " threads, item " << k;
    }
  }
}

// The map's arithmetic is the same on every thread: a thread the system starts with the x87 set
// to round to 53 bits (as Windows may) would draw other maps than the calling one. 2^53 + 1 and
// a third need the 64-bit significand.
TEST(RunTasks, EveryThreadComputesWithTheSixtyFourBitSignificand) {
  constexpr unsigned kThreads = 4;
  std::vector<int> exact(kThreads * 8, 0);
  RunTasks(exact.size(), kThreads, [&](std::size_t item, unsigned) {
    const Extended big = Extended(9007199254740992.0);  // 2^53
    const bool sum = (big + Extended(1)) - big == Extended(1);
    // Rounded to 53 bits the quotient would be the double nearest a third.
    const bool quotient = Abs(Extended(1) / Extended(3) - Extended(1.0 / 3.0)) > Extended(0);
    exact[item] = sum && quotient ? 1 : 0;
    // Some items wait, so that every thread takes some.
    std::this_thread::sleep_for(std::chrono::milliseconds(item % kThreads == 0 ? 2 : 0));
  });
  for (std::size_t item = 0; item < exact.size(); ++item) EXPECT_EQ(exact[item], 1) << item;
}

}  // namespace
}  // namespace velmora
