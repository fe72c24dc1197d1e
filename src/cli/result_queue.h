// Where the workers of a batch leave their results for the thread that reports them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "render_input.h"

namespace velmora::cli {

class ResultQueue {
 public:
  explicit ResultQueue(unsigned workers) : working_(workers) {}

  void Push(std::size_t index, InputResult result);
  // A worker that takes no more inputs.
  void WorkerDone();

  // Moves the results there are into `into`, after waiting `wait` or until the last worker is
  // done. False once every worker is done and every result taken.
  bool Take(std::vector<std::pair<std::size_t, InputResult>>& into, std::chrono::milliseconds wait);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::size_t, InputResult>> ready_;
  unsigned working_;
};

}  // namespace velmora::cli
