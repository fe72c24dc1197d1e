// The CPUs a cgroup's quota allows, from the text of its files; and that the count asked of the
// system is one the process may use.
#include <gtest/gtest.h>

#include <thread>

#include "platform/usable_cpus.h"

namespace velmora {
namespace {

TEST(UsableCpus, AQuotaIsRoundedUpAndNoneIsNoLimit) {
  struct Case {
    const char* CpuMax;
    std::optional<unsigned> Cpus;
  };
  const Case v2[] = {
      {"max 100000\n", std::nullopt}, {"200000 100000\n", 2u},    {"150000 100000", 2u},
      {"50000 100000\n", 1u},         {"1 100000", 1u},           {"400000 100000", 4u},
      {"0 100000", std::nullopt},     {"max", std::nullopt},      {"", std::nullopt},
      {"12x 100000", std::nullopt},   {"100000 0", std::nullopt},
  };
  for (const Case& c : v2) {
    SCOPED_TRACE(c.CpuMax);
    EXPECT_EQ(CpusOfCpuMax(c.CpuMax), c.Cpus);
  }
  EXPECT_EQ(CpusOfCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(CpusOfCfsQuota("250000\n", "100000\n"), 3u);
  EXPECT_EQ(CpusOfCfsQuota("100000", "100000"), 1u);
  EXPECT_EQ(CpusOfCfsQuota("", "100000"), std::nullopt);
}

TEST(UsableCpus, AtLeastOneAndNoMoreThanTheMachineHas) {
  const unsigned cpus = UsableCpus();
  EXPECT_GE(cpus, 1u);
  if (std::thread::hardware_concurrency() > 0) {
    EXPECT_LE(cpus, std::thread::hardware_concurrency());
  }
}

}  // namespace
}  // namespace velmora
