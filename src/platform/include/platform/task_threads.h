// Work shared out among threads. The items of a job are handed out in order, each to the next
// thread that is free, so that items of uneven cost still keep every thread busy to the end. The
// caller's thread is one of them; a thread that cannot be started leaves its share to the
// others, so the job is done even where no thread can be started.
#pragma once

#include <cstddef>
#include <functional>

namespace velmora {

// Runs task(item, slot) for every item in 0..count-1 on up to `threads` threads (at least one,
// the calling one). slot < threads names the thread that runs the item, for scratch that a task
// keeps per thread. When an item fails, no further items are started, and the failure of the
// lowest item that failed is thrown once all have stopped: the error that the items run one by
// one in order would have met first, whatever the timing. Items above it may have run.
void RunTasks(std::size_t count, unsigned threads,
              const std::function<void(std::size_t item, unsigned slot)>& task);

// The threads worth starting for a job: the machine's hardware threads, at most `most`, at
// least 1.
unsigned MachineThreads(unsigned most);

}  // namespace velmora
