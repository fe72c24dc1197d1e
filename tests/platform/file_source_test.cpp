#include "platform/file_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"
#include "wasm_skips.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

TEST(FileOpener, SaysWhyAFileCannotBeOpenedInTheSystemsWords) {
  TempDir dir;
  struct Case {
    const char* what;
    std::filesystem::path path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"missing", dir.path() / "missing.lev", "No such file or directory"},
      {"missing folder", dir.path() / "no" / "level.lev", "No such file or directory"},
      {"folder", dir.path(), "Is a directory"},
  };
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // a FIFO cannot be made there
  // A pipe could block the reader for ever, so only regular files are read.
  const auto fifo = dir.path() / "pipe.lev";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"pipe", fifo, "Not a regular file"});
#endif
  const NonSharedFileOpener non_shared;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const FileOpener* opener : {&SharedFiles(), static_cast<const FileOpener*>(&non_shared)}) {
      std::string reason;
      EXPECT_FALSE(opener->Open(c.path, &reason));
      EXPECT_EQ(reason, c.reason);
      EXPECT_FALSE(opener->Open(c.path));  // no reason asked for
    }
  }
}

#if !defined(_WIN32)
TEST(FileOpener, AnUnreadableFileIsPermissionDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  TempDir dir;
  const auto path = dir.Write("locked.lev", "POT14");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  std::string reason;
  EXPECT_FALSE(SharedFiles().Open(path, &reason));
  EXPECT_EQ(reason, "Permission denied");
}
#endif

TEST(FileOpener, ASourceIsNamedByItsPath) {
  TempDir dir;
  const auto path = dir.Write("\xD0\xBB.lev", "abc");
  const auto source = SharedFiles().Open(path);
  ASSERT_TRUE(source);
  const std::u8string name = path.u8string();
  EXPECT_EQ(source->Name(), std::string(name.begin(), name.end()));
  EXPECT_EQ(source->Size(), 3);
}

TEST(SharedFileOpener, OpensAFileAsOftenAsAsked) {
  TempDir dir;
  const auto path = dir.Write("level.lev", "abc");
  const auto first = SharedFiles().Open(path);
  const auto second = SharedFiles().Open(path);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->ReadFresh<char>(), 'a');
  EXPECT_EQ(second->ReadFresh<char>(), 'a');
}

TEST(NonSharedFileOpener, AHeldFileCannotBeOpenedAgainUntilItIsClosed) {
  VELMORA_SKIP_IN_WASM(kNoFileLocks);
  TempDir dir;
  const auto path = dir.Write("held.bin", "abc");
  const NonSharedFileOpener opener;
  auto first = opener.Open(path);
  ASSERT_TRUE(first);
  std::string reason;
  EXPECT_FALSE(opener.Open(path, &reason));
  EXPECT_FALSE(reason.empty());
  // Another spelling of the path, or another opener of the same rule, is the same file.
  EXPECT_FALSE(opener.Open(dir.path() / "." / "held.bin"));
  EXPECT_FALSE(NonSharedFileOpener().Open(path));
#if !defined(_WIN32)
  // So is a second name of it.
  std::filesystem::create_hard_link(path, dir.path() / "alias.bin");
  EXPECT_FALSE(opener.Open(dir.path() / "alias.bin"));
  // A reader that shares opens it all the same.
  EXPECT_TRUE(SharedFiles().Open(path));
#endif
  first.reset();
  EXPECT_TRUE(opener.Open(path));
}

#if !defined(_WIN32)
// Runs `child` in another process, which answers one byte and then waits to be let go.
class OtherProgram {
 public:
  template <typename Child>
  explicit OtherProgram(Child child) {
    if (pipe(answer_) != 0 || pipe(go_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const char c = child() ? 'y' : 'n';
      (void)!write(answer_[1], &c, 1);
      char ignored;
      (void)!read(go_[0], &ignored, 1);
      _exit(0);
    }
  }
  char Answer() {
    char c = '?';
    if (pid_ > 0) (void)!read(answer_[0], &c, 1);
    return c;
  }
  void LetGo() {
    if (pid_ <= 0) return;
    (void)!write(go_[1], "x", 1);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  ~OtherProgram() { LetGo(); }

 private:
  int answer_[2] = {-1, -1};
  int go_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST(NonSharedFileOpener, KeepsOtherProgramsOutAndIsKeptOutByThem) {
  VELMORA_SKIP_IN_WASM(kNoFileLocks);
  TempDir dir;
  const auto path = dir.Write("level.lev", "POT14");
  {
    // The other program holds the file: this one cannot open it until it lets go.
    // The source is kept (never freed) until the process ends.
    OtherProgram holder([&] { return NonSharedFileOpener().Open(path).release() != nullptr; });
    ASSERT_EQ(holder.Answer(), 'y');
    EXPECT_FALSE(NonSharedFileOpener().Open(path));
    holder.LetGo();
    EXPECT_TRUE(NonSharedFileOpener().Open(path));
  }
  // This one holds it: the other program cannot open it.
  const auto held = NonSharedFileOpener().Open(path);
  ASSERT_TRUE(held);
  OtherProgram other([&] { return NonSharedFileOpener().Open(path) != nullptr; });
  EXPECT_EQ(other.Answer(), 'n');
}
#endif

}  // namespace
}  // namespace velmora
