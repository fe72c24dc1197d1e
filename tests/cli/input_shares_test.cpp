// How a batch's workers take its inputs: each its own contiguous share, the largest share left
// split when one runs dry, every input once.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <thread>
#include <vector>

#include "input_shares.h"

namespace velmora::cli {
namespace {

// Worker by worker, what each call gives (-1: nothing left).
TEST(InputShares, EachWorkerTakesItsOwnRunInOrderAndOneRunDryTakesTheBackHalfOfTheLargest) {
  struct Step {
    unsigned Worker;
    long Expected;
  };
  struct Case {
    const char* Name;
    std::size_t Inputs;
    unsigned Workers;
    std::vector<Step> Steps;
  };
  // The steps of a case packed as they are taken.
  // clang-format off
  const Case cases[] = {
      // Shares [0, 4), [4, 7), [7, 10): the first ones take what does not divide.
      {"shares", 10, 3, {{0, 0}, {1, 4}, {2, 7}, {0, 1}, {1, 5}, {2, 8}}},
      // [0, 5) and [5, 10): worker 1 is done first and takes [2, 5); worker 0 then takes the
      // back of what is left of that, [4, 5).
      {"stealing", 10, 2,
       {{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 2}, {0, 0}, {0, 1}, {0, 4}, {1, 3},
        {0, -1}, {1, -1}}},
      // One worker: the inputs' own order.
      {"alone", 3, 1, {{0, 0}, {0, 1}, {0, 2}, {0, -1}}},
      // More workers than inputs: those without a share take one of another's.
      {"few inputs", 2, 4, {{2, 0}, {3, 1}, {0, -1}, {1, -1}}},
      {"none", 0, 2, {{0, -1}, {1, -1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    InputShares shares(c.Inputs, c.Workers);
    for (std::size_t s = 0; s < c.Steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      const std::optional<std::size_t> got = shares.Next(c.Steps[s].Worker);
      const long expected = c.Steps[s].Expected;
      if (expected < 0) {
        EXPECT_FALSE(got.has_value()) << *got;
      } else {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, static_cast<std::size_t>(expected));
      }
    }
  }
}

TEST(InputShares, WorkersAtOnceTakeEveryInputOnceInFewRuns) {
  constexpr std::size_t kInputs = 20000;
  constexpr unsigned kWorkers = 8;
  InputShares shares(kInputs, kWorkers);
  std::vector<std::vector<std::size_t>> taken(kWorkers);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < kWorkers; ++w)
    pool.emplace_back([&, w] {
      // The last workers wait a little at each input, so that the first ones run dry and split
      // their shares.
      while (const std::optional<std::size_t> i = shares.Next(w)) {
        taken[w].push_back(*i);
        if (w >= kWorkers / 2) std::this_thread::yield();
      }
    });
  for (std::thread& t : pool) t.join();
  std::vector<int> seen(kInputs, 0);
  std::size_t runs = 0;
  for (const std::vector<std::size_t>& mine : taken)
    for (std::size_t k = 0; k < mine.size(); ++k) {
      ++seen[mine[k]];
      if (k == 0 || mine[k] != mine[k - 1] + 1) ++runs;
    }
  for (std::size_t i = 0; i < kInputs; ++i) EXPECT_EQ(seen[i], 1) << "input " << i;
  // Each split starts one run; halving keeps them to a few per worker, however the threads
  // were scheduled.
  EXPECT_LE(runs, kWorkers * 64) << runs;
}

}  // namespace
}  // namespace velmora::cli
