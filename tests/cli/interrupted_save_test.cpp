// A signal in the middle of a save: whatever ends the run, no temporary file of it is left and
// the maps and the report that were there before are as they were. Each run is stopped the
// moment its temporary file is created, signalled, and let go on. Linux only: inotify, /proc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "examples/synthetic_level.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

#if defined(__linux__)

// How a process ended: its exit code, or 128 + the signal that ended it, as a shell says.
struct Ending {
  bool BySignal = false;
  int Code = -1;
};

// A busy machine may let a save end before the test stops it: each run is tried this often.
constexpr int kAttempts = 5;

class InterruptedSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // A map of some 180 MB: its save takes long enough to be met in the middle.
    level_ = dir_.Write("big.lev", samples::SyntheticPot14(samples::SyntheticSize::Big)).string();
  }
  void TearDown() override {
    if (watch_ >= 0) ::close(watch_);
  }

  // Watches `folder` for new files from now on.
  void Watch(const fs::path& folder) {
    watch_ = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch_, 0);
    ASSERT_GE(::inotify_add_watch(watch_, folder.c_str(), IN_CREATE), 0);
  }

  // velmora-render with the signals at their defaults, whatever the test's own are.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VELMORA_RENDER_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (streams_.path() / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (streams_.path() / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0].c_str(), &files, &attributes, pointers.data(), environ) != 0)
      child = -1;
    // Below the test's own priority, so that on a busy machine the test still stops it while
    // its save is under way.
    if (child > 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(child), 10);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return child;
  }

  // Stops the child as soon as a temporary file of a save appears in the watched folder; false
  // when none came in time.
  bool StopAtTheFirstTemporary(pid_t child) {
    alignas(inotify_event) char events[4096];
    for (int waited = 0; waited < 600; ++waited) {
      pollfd ready{watch_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      const ssize_t n = ::read(watch_, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && std::string(event->name).find(".velmora-") != std::string::npos)
          return Stop(child);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

  static bool Stop(pid_t child) {
    int status = 0;
    return ::kill(child, SIGSTOP) == 0 && ::waitpid(child, &status, WUNTRACED) == child &&
           WIFSTOPPED(status);
  }

  static Ending WaitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return {true, 128 + WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  // Lets the stopped child go on with `signals`, sent while it is stopped, which must end it as
  // the last of them does (as it would without a handler), and leave the map and the report as
  // they were, alone.
  void EndAndExpectAsBefore(pid_t child, std::initializer_list<int> signals, const fs::path& map,
                            const fs::path& report) {
    for (const int signal : signals) ::kill(child, signal);
    ::kill(child, SIGCONT);
    const Ending ending = WaitFor(child);
    EXPECT_TRUE(ending.BySignal);
    // Signals pending at once are taken in an order of the system's.
    std::vector<int> codes;
    for (const int signal : signals) codes.push_back(128 + signal);
    EXPECT_NE(std::find(codes.begin(), codes.end(), ending.Code), codes.end()) << ending.Code;
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_EQ(Held(map), "the map before");
    EXPECT_EQ(Held(report), "the report before");
  }

  // The save was over before the test could stop it in the middle (a busy machine): the run is
  // ended and its files put back, for another try.
  void Missed(pid_t child, const fs::path& map, const fs::path& report) {
    ::kill(child, SIGKILL);
    WaitFor(child);
    for (const std::string& t : Temporaries()) fs::remove(t);
    dir_.Write(fs::relative(map, dir_.path()).string(), "the map before");
    dir_.Write(fs::relative(report, dir_.path()).string(), "the report before");
    ::close(watch_);
    watch_ = -1;
  }

  // The temporary files of saves anywhere under the scratch folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      if (e.path().filename().string().find(".velmora-") != std::string::npos)
        found.push_back(e.path().string());
    return found;
  }

  std::string Err() const { return ReadWholeFile(streams_.path() / "err"); }
  // A file's bytes when they are few, else how many: a map in a failure message would be
  // hundreds of megabytes.
  static std::string Held(const fs::path& path) {
    const std::string bytes = ReadWholeFile(path);
    return bytes.size() < 100 ? bytes : std::to_string(bytes.size()) + " bytes";
  }

  TempDir dir_;
  TempDir streams_;
  std::string level_;
  int watch_ = -1;
};

TEST_F(InterruptedSave, ASignalEndsASingleRunAndLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path map = dir_.Write("map.bmp", "the map before");
    const fs::path report = dir_.Write("report.json", "the report before");
    bool caught = false;
    for (int attempt = 0; attempt < kAttempts && !caught; ++attempt) {
      Watch(dir_.path());
      const pid_t child =
          Start({level_, "-o", map.string(), "--scale", "10", "--json", report.string()});
      ASSERT_GT(child, 0);
      ASSERT_TRUE(StopAtTheFirstTemporary(child)) << Err();
      caught = !Temporaries().empty();
      if (!caught) {
        Missed(child, map, report);
        continue;
      }
      EndAndExpectAsBefore(child, {signal}, map, report);
      ::close(watch_);
      watch_ = -1;
    }
    EXPECT_TRUE(caught) << "no save was met in the middle in " << kAttempts << " tries";
  }
}

// The first signal lets the map in flight finish; the second, come before it could, ends the
// batch at once. Its report, open from the start, and the map go with it.
TEST_F(InterruptedSave, ASecondInterruptEndsABatchAndLeavesNoTemporaryFile) {
  const fs::path out = dir_.path() / "out";
  fs::create_directories(out);
  const fs::path map = dir_.Write("out/big.lev.bmp", "the map before");
  const fs::path report = dir_.Write("report.json", "the report before");
  const std::string second = dir_.Write("second.lev", ReadWholeFile(level_)).string();
  bool caught = false;
  for (int attempt = 0; attempt < kAttempts && !caught; ++attempt) {
    Watch(out);
    const pid_t child = Start({level_, second, "-O", out.string(), "-j", "1", "--scale", "10",
                               "--json", report.string()});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(StopAtTheFirstTemporary(child)) << Err();
    // The report's and the map's, still being written.
    caught = Temporaries().size() == 2;
    if (!caught) {
      Missed(child, map, report);
      continue;
    }
    // Two signals, the second before the map in flight could be finished: the first lets it
    // go on, the second ends the batch at once.
    EndAndExpectAsBefore(child, {SIGINT, SIGTERM}, map, report);
  }
  EXPECT_TRUE(caught) << "no save was met in the middle in " << kAttempts << " tries";
  EXPECT_FALSE(fs::exists(out / "second.lev.bmp"));
}

#else
TEST(InterruptedSave, SignalsAProcess) {
  GTEST_SKIP() << "watched by inotify and /proc, which only Linux has";
}
#endif

}  // namespace
}  // namespace velmora
