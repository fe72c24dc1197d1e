#include "result_queue.h"

#include <utility>

namespace velmora::cli {

// A result does not wake the reporting thread: it takes what there is when its wait ends. Woken
// for each of thousands of small maps, it would take a worker's core from it every few
// milliseconds.
void ResultQueue::Push(Finished finished) {
  const std::lock_guard lock(mutex_);
  ready_.push_back(std::move(finished));
}

void ResultQueue::WorkerDone() {
  bool last;
  {
    const std::lock_guard lock(mutex_);
    last = --working_ == 0;
  }
  if (last) changed_.notify_one();
}

bool ResultQueue::Take(std::vector<Finished>& into, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return working_ == 0; });
  if (ready_.empty()) return working_ > 0;
  for (auto& r : ready_) into.push_back(std::move(r));
  ready_.clear();
  return true;
}

}  // namespace velmora::cli
