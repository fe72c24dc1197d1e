// How many CPUs this process may run on: what a pool of workers should default to. On Linux
// the CPUs of its affinity mask, fewer where a cgroup's CPU quota allows less time (a container
// given 2.5 CPUs gets 3); elsewhere every core the system has.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// At least 1.
unsigned UsableCpus();

// The CPUs a cgroup v2 "cpu.max" ("150000 100000": a quota of 150 ms each 100 ms) allows,
// rounded up; none for "max" (no quota) or text that is no quota.
std::optional<unsigned> CpusOfCpuMax(std::string_view cpu_max);

// The same of cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us; a quota of -1 is none.
std::optional<unsigned> CpusOfCfsQuota(std::string_view quota_us, std::string_view period_us);

}  // namespace velmora
