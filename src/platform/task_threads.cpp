#include "platform/task_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace velmora {

void RunTasks(std::size_t count, unsigned threads,
              const std::function<void(std::size_t item, unsigned slot)>& task) {
  if (count == 0) return;
  const auto workers = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, count));
  if (workers == 1) {
    for (std::size_t item = 0; item < count; ++item) task(item, 0);
    return;
  }
  // Items are handed out in order, so every item below a failed one has been handed out and
  // runs to its end: the lowest failure is the one the calling thread alone would have met.
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&](unsigned slot) {
    while (!failed.load(std::memory_order_relaxed)) {
      const std::size_t item = next.fetch_add(1, std::memory_order_relaxed);
      if (item >= count) break;
      try {
        task(item, slot);
      } catch (...) {
        failures[item] = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  std::vector<std::thread> pool;
  try {
    pool.reserve(workers - 1);
    for (unsigned slot = 1; slot < workers; ++slot) pool.emplace_back(work, slot);
  } catch (const std::exception&) {
    // No thread could be started (std::system_error) or no memory for one: the ones running
    // take the rest.
  }
  work(0);
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

unsigned MachineThreads(unsigned most) {
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
}

}  // namespace velmora
