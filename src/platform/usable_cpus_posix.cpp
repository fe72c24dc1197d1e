#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

#include "platform/usable_cpus.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace velmora {
namespace {

unsigned AllCores() { return std::max(1u, std::thread::hardware_concurrency()); }

#if defined(__linux__)

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string text;
  std::getline(in, text);
  return text;
}

// The CPUs of the affinity mask; the mask grows until it holds every CPU the kernel knows.
std::optional<unsigned> AffinityCpus() {
  for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
    if (set == nullptr) return std::nullopt;
    const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
    CPU_ZERO_S(size, set);
    const bool ok = sched_getaffinity(0, size, set) == 0;
    const int count = ok ? CPU_COUNT_S(size, set) : 0;
    const int error = errno;
    CPU_FREE(set);
    if (ok) return count > 0 ? std::optional<unsigned>(static_cast<unsigned>(count)) : std::nullopt;
    if (error != EINVAL) return std::nullopt;
  }
  return std::nullopt;
}

// The process's cgroup v2 path ("0::/a/b" in /proc/self/cgroup), "" for the root.
std::string CgroupV2Path() {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0::", 0) == 0) return line.substr(3);
  return {};
}

// The smallest quota of the process's cgroup and those above it; a container sees its own
// cgroup as the root, /sys/fs/cgroup/cpu.max.
std::optional<unsigned> QuotaCpus() {
  std::optional<unsigned> least;
  const auto take = [&](std::optional<unsigned> cpus) {
    if (cpus && (!least || *cpus < *least)) least = cpus;
  };
  std::string cgroup = CgroupV2Path();
  while (true) {
    if (auto text = ReadSmallFile("/sys/fs/cgroup" + cgroup + "/cpu.max"))
      take(CpusOfCpuMax(*text));
    const std::size_t slash = cgroup.rfind('/');
    if (slash == std::string::npos || cgroup.empty()) break;
    cgroup.erase(slash);
  }
  for (const char* dir : {"/sys/fs/cgroup/cpu/", "/sys/fs/cgroup/cpu,cpuacct/"}) {
    const auto quota = ReadSmallFile(std::string(dir) + "cpu.cfs_quota_us");
    const auto period = ReadSmallFile(std::string(dir) + "cpu.cfs_period_us");
    if (quota && period) take(CpusOfCfsQuota(*quota, *period));
  }
  return least;
}

#endif

}  // namespace

unsigned UsableCpus() {
#if defined(__linux__)
  unsigned cpus = AffinityCpus().value_or(AllCores());
  if (const auto quota = QuotaCpus()) cpus = std::min(cpus, *quota);
  return std::max(1u, cpus);
#else
  return AllCores();
#endif
}

}  // namespace velmora
