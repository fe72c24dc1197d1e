// The marks of temporary files: what RemoveTemporaryFiles removes is exactly the files marked at
// the time, however many were marked and ended before, and from however many threads.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFiles, OnlyTheFilesMarkedNowAreRemoved) {
  const TempDir dir;
  // Marked and ended, some of them more than once: their slots go to the marks after them.
  std::vector<fs::path> ended;
  for (int i = 0; i < 3; ++i) {
    ended.push_back(dir.Write("ended" + std::to_string(i), "kept"));
    const TemporaryFileMark first(ended.back());
    const TemporaryFileMark again(ended.back());
  }
  const fs::path never = dir.Write("never", "kept");
  // Marked at once on several threads, each its own files, alive together at the removal.
  constexpr int kThreads = 8;
  constexpr int kEach = 20;
  std::vector<fs::path> live;
  for (int i = 0; i < kThreads * kEach; ++i) live.push_back(dir.Write("live" + std::to_string(i), "x"));
  std::vector<std::unique_ptr<TemporaryFileMark>> marks(live.size());
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      while (started.load() < kThreads) std::this_thread::yield();
      for (int i = t * kEach; i < (t + 1) * kEach; ++i) {
        // A mark that ends at once between, as a save that failed to open its file.
        { const TemporaryFileMark brief(ended[static_cast<std::size_t>(i) % ended.size()]); }
        marks[static_cast<std::size_t>(i)] = std::make_unique<TemporaryFileMark>(live[static_cast<std::size_t>(i)]);
      }
    });
  }
  for (std::thread& t : threads) t.join();

  RemoveTemporaryFiles();
  for (const fs::path& p : live) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : ended) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(never));
  // The marks the removal met end without a word, their slots kept: the process is ending.
  marks.clear();
}

}  // namespace
}  // namespace velmora
