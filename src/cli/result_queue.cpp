#include "result_queue.h"

namespace velmora::cli {

void ResultQueue::Push(std::size_t index, InputResult result) {
  {
    const std::lock_guard lock(mutex_);
    ready_.emplace_back(index, std::move(result));
  }
  changed_.notify_one();
}

void ResultQueue::WorkerDone() {
  {
    const std::lock_guard lock(mutex_);
    --working_;
  }
  changed_.notify_one();
}

bool ResultQueue::Take(std::vector<std::pair<std::size_t, InputResult>>& into,
                       std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return !ready_.empty() || working_ == 0; });
  if (ready_.empty()) return working_ > 0;
  for (auto& r : ready_) into.push_back(std::move(r));
  ready_.clear();
  return true;
}

}  // namespace velmora::cli
