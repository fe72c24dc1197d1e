// A batch on a share of a machine or of many: the default jobs follow the CPUs the process may
// use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/usable_cpus.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

#if defined(__linux__)
TEST(BatchJobs, TheDefaultFollowsTheCpusTheProcessMayRunOn) {
  if (!fs::exists("/usr/bin/taskset")) GTEST_SKIP() << "no taskset";
  TempDir scratch;
  struct Case {
    const char* Cpus;
    unsigned Jobs;
  };
  // The process here may itself be held to fewer by a quota, which binds the child too.
  const Case cases[] = {{"0", 1u}, {"0-1", std::min(2u, UsableCpus())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cpus);
    const ProcessResult r =
        RunProcess("/usr/bin/taskset", {"-c", c.Cpus, VELMORA_RENDER_BIN, "--help"}, scratch.path());
    if (r.ExitCode != 0) GTEST_SKIP() << "taskset -c " << c.Cpus << " is not allowed here: " << r.Err;
    EXPECT_NE(r.Out.find("CPU quota (" + std::to_string(c.Jobs) + ")"), std::string::npos) << r.Out;
  }
}
#endif

}  // namespace
}  // namespace velmora
