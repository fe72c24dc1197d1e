// Where the workers of a batch leave their results for the thread that reports them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "render_input.h"

namespace velmora::cli {

// An input done: its result, or (with --update) that its map was new enough and it was not
// drawn.
struct Finished {
  std::size_t Index = 0;
  InputResult Result;
  bool UpToDate = false;
};

class ResultQueue {
 public:
  explicit ResultQueue(unsigned workers) : working_(workers) {}

  void Push(Finished finished);
  // A worker that takes no more inputs.
  void WorkerDone();

  // Moves the results there are into `into`, after waiting `wait` or until the last worker is
  // done. False once every worker is done and every result taken.
  bool Take(std::vector<Finished>& into, std::chrono::milliseconds wait);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Finished> ready_;
  unsigned working_;
};

}  // namespace velmora::cli
