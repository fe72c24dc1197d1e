#include <algorithm>
#include <thread>

#include "platform/usable_cpus.h"

namespace velmora {

// The web build runs its tasks inline; a worker pool gets what the runtime reports.
unsigned UsableCpus() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace velmora
