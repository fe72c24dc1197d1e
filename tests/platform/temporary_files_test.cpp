// The marks of temporary files: what RemoveTemporaryFiles removes is exactly the files marked at
// the time, however many were marked and ended before, and from however many threads.
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/save_file.h"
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
  for (int i = 0; i < kThreads * kEach; ++i)
    live.push_back(dir.Write("live" + std::to_string(i), "x"));
  std::vector<std::unique_ptr<TemporaryFileMark>> marks(live.size());
  const auto mark_share = [&](int t) {
    for (int i = t * kEach; i < (t + 1) * kEach; ++i) {
      // A mark that ends at once between, as a save that failed to open its file.
      { const TemporaryFileMark brief(ended[static_cast<std::size_t>(i) % ended.size()]); }
      marks[static_cast<std::size_t>(i)] =
          std::make_unique<TemporaryFileMark>(live[static_cast<std::size_t>(i)]);
    }
  };
#if defined(__EMSCRIPTEN__)
  // The web build has one thread: the shares are marked one after another.
  for (int t = 0; t < kThreads; ++t) mark_share(t);
#else
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      while (started.load() < kThreads) std::this_thread::yield();
      mark_share(t);
    });
  }
  for (std::thread& t : threads) t.join();
#endif

  RemoveTemporaryFiles();
  for (const fs::path& p : live) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : ended) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(never));
  // The marks the removal met end without a word, their slots kept: the process is ending.
  marks.clear();
}

// The removal in the middle of a save, as a signal's handler makes it: the temporary file goes
// while it is open for writing (on Windows once it is closed), and the save, which then has
// nothing to put in place, fails and leaves the old file alone.
TEST(TemporaryFiles, AnOpenTemporaryFileIsRemoved) {
  const TempDir dir;
  const fs::path target = dir.Write("map.bmp", "the old map");
  EXPECT_THROW(SaveFile(target,
                        [](ByteSink& sink) {
                          sink.Write("new", 3);
                          RemoveTemporaryFiles();
                          sink.Write("map", 3);
                        }),
               Error);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"map.bmp"});
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old map");
}

}  // namespace
}  // namespace velmora
