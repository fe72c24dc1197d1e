#include "platform/task_threads.h"

// The web build has no threads (a wasm module without shared memory): every task runs in
// turn on the caller's thread, which is also the order the threaded version's errors follow.

namespace velmora {

void RunTasks(std::size_t count, unsigned threads,
              const std::function<void(std::size_t item, unsigned slot)>& task) {
  (void)threads;
  for (std::size_t item = 0; item < count; ++item) task(item, 0);
}

unsigned MachineThreads(unsigned most) {
  (void)most;
  return 1;
}

}  // namespace velmora
