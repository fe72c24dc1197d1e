#include "result_queue.h"

namespace velmora::cli {

// A result does not wake the reporting thread: it takes what there is when its wait ends. Woken
// for each of thousands of small maps, it would take a worker's core from it every few
// milliseconds.
void ResultQueue::Push(std::size_t index, InputResult result) {
  const std::lock_guard lock(mutex_);
  ready_.emplace_back(index, std::move(result));
}

void ResultQueue::WorkerDone() {
  bool last;
  {
    const std::lock_guard lock(mutex_);
    last = --working_ == 0;
  }
  if (last) changed_.notify_one();
}

bool ResultQueue::Take(std::vector<std::pair<std::size_t, InputResult>>& into,
                       std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return working_ == 0; });
  if (ready_.empty()) return working_ > 0;
  for (auto& r : ready_) into.push_back(std::move(r));
  ready_.clear();
  return true;
}

}  // namespace velmora::cli
