// The committed examples are exactly what velmora-examples writes, so they can always be made
// again from their descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(BundledExamples, TheToolWritesTheCommittedFilesByteForByte) {
  TempDir fresh, streams;
  const ProcessResult r = RunProcess(VELMORA_EXAMPLES_BIN, {fresh.path().string()}, streams.path());
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const fs::path committed = VELMORA_EXAMPLES_DIR;
  ASSERT_EQ(Names(fresh.path()), Names(committed));
  for (const std::string& name : Names(committed)) {
    SCOPED_TRACE(name);
    const std::string want = ReadWholeFile(committed / name);
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(ReadWholeFile(fresh.path() / name) == want);
  }
}

}  // namespace
}  // namespace velmora
