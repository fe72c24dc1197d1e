#include <algorithm>
#include <thread>

#include "platform/usable_cpus.h"

namespace velmora {

// Windows: every core the system reports, as before; its job objects and groups are not asked.
unsigned UsableCpus() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace velmora
