// Where velmora-render puts the map: standard output, never a terminal, never one of its own
// inputs, never a map beyond the pixel budget; and a device or a link as the output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "box_level.h"
#include "examples/bundled_examples.h"
#include "examples/level_writer.h"
#include "process.h"
#include "render/bitmap.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = VELMORA_EXAMPLES_DIR;

class OutputCli : public ::testing::Test {
 protected:
  ProcessResult Render(const std::vector<std::string>& args, const std::string& stdout_to = {}) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path(), stdout_to);
  }
  // A copy of a bundled example in the scratch folder, which the test may then link to.
  std::string Copy(const char* name, const fs::path& into = {}) {
    const fs::path folder = into.empty() ? dir_.path() : into;
    fs::create_directories(folder);
    fs::copy_file(kExamples + "/" + name, folder / name);
    return (folder / name).string();
  }
  std::string At(const std::string& name) const { return (dir_.path() / name).string(); }
  // Every file under the scratch folder with its bytes, links as what they point to.
  std::vector<std::pair<std::string, std::string>> Contents() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
      if (fs::is_symlink(e.symlink_status()))
        all.emplace_back(e.path().string(), "-> " + fs::read_symlink(e.path()).string());
      else if (e.is_regular_file())
        all.emplace_back(e.path().string(), ReadWholeFile(e.path()));
    }
    std::sort(all.begin(), all.end());
    return all;
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(OutputCli, DashWritesTheMapToStandardOutputAndTheSummaryToTheMessages) {
  const std::string level = Copy(samples::kNestedFile);
  const ProcessResult to_file = Render({level, "-o", At("map.bmp")});
  ASSERT_EQ(to_file.ExitCode, 0) << to_file.Err;
  const ProcessResult to_stdout =
      Render({level, "-o", "-", "--timings"}, "> " + Quoted(At("stdout.bmp")));
  ASSERT_EQ(to_stdout.ExitCode, 0) << to_stdout.Err;
  EXPECT_EQ(ReadWholeFile(At("stdout.bmp")), ReadWholeFile(At("map.bmp")));
  EXPECT_EQ(to_stdout.Err.rfind(to_file.Out, 0), 0u) << to_stdout.Err;  // the summary line first
  EXPECT_NE(to_stdout.Err.find("\nbmp_ms "), std::string::npos) << to_stdout.Err;
  EXPECT_FALSE(fs::exists(At("-")));
}

TEST_F(OutputCli, DashOnATerminalIsRefused) {
#if defined(_WIN32)
  GTEST_SKIP() << "a pseudo-terminal is POSIX; a console cannot be made here";
#else
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string screen = ::ptsname(terminal);
  // Held open here too, so that the terminal does not hang up when the program closes it.
  const int held = ::open(screen.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  const ProcessResult r = Render({Copy(samples::kNestedFile), "-o", "-"}, "> " + Quoted(screen));
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("terminal"), std::string::npos) << r.Err;
  pollfd p{terminal, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "bytes reached the terminal";
  ::close(held);
  ::close(terminal);
#endif
}

TEST_F(OutputCli, AnOutputThatIsOneOfTheInputsIsRefusedAndNothingChanges) {
  const std::string level = Copy(samples::kAcrossFile);
  const std::string replay = Copy(samples::kAcross120Replay);
  const std::string lgr = Copy(samples::kLgrFile);
  const fs::path rides = dir_.path() / "rides";
  const std::string ride_replay = Copy(samples::kRide131Replay, rides);
  const std::string ride_level = Copy(samples::kRide131File, rides);
  fs::create_hard_link(level, At("hard.lev"));
  fs::create_hard_link(ride_level, At("ride-hard.lev"));
  fs::create_directories(dir_.path() / "sub");
  struct Case {
    const char* Label;
    std::vector<std::string> Args;
    std::string StdoutTo;
    const char* Role;
    std::string Input;  // the input it would overwrite
  };
  std::vector<Case> cases = {
      {"the level by its own name", {level, "-o", level}, "", "level", level},
      {"the level by another spelling",
       {level, "-o", (dir_.path() / "sub" / ".." / "across.lev").string()},
       "",
       "level",
       level},
      {"a hard link to the level", {level, "-o", At("hard.lev")}, "", "level", level},
      {"the replay", {level, "--replay", replay, "-o", replay}, "", "replay", replay},
      {"the level found beside a version 131 replay",
       {"--replay", ride_replay, "-o", At("ride-hard.lev")},
       "",
       "level",
       ride_level},
      {"the LGR", {level, "--lgr", lgr, "-o", lgr}, "", "LGR", lgr},
      {"standard output appended to the level",
       {level, "-o", "-"},
       ">> " + Quoted(level),
       "level",
       level},
  };
  if (CanMakeSymlinks()) {
    fs::create_symlink(level, At("soft.lev"));
    cases.push_back(
        {"a symbolic link to the level", {level, "-o", At("soft.lev")}, "", "level", level});
  }
  const auto before = Contents();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const ProcessResult r = Render(c.Args, c.StdoutTo);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(std::string("the ") + c.Role + " " + c.Input), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(Contents() == before) << "a file changed";
  }
  // Identity, not content: a copy of the level is another file, and is replaced by its map.
  fs::copy_file(level, At("copy.lev"));
  EXPECT_EQ(Render({level, "-o", At("copy.lev")}).ExitCode, 0);
  EXPECT_EQ(ReadWholeFile(At("copy.lev")).substr(0, 2), "BM");
}

// The map side at the default scale of a level whose polygon spans `span` (a margin of 1 on
// each side).
std::int32_t Side(double span) {
  return static_cast<std::int32_t>(std::llrint((span + 2) * 4.8L)) + 1;
}

TEST_F(OutputCli, AMapOverThePixelBudgetIsRefusedBeforeItIsDrawn) {
  // One vertex a million units out: 4800011 x 251 pixels, 3.4 GiB of bitmap.
  const fs::path far = dir_.Write("far.lev", BoxLevel(1e6, 50));
  const std::int32_t far_w = Side(1e6), far_h = Side(50);
  const fs::path small = dir_.Write("small.lev", BoxLevel(100, 50));
  const std::int64_t small_pixels = std::int64_t{Side(100)} * Side(50);
  struct Case {
    const char* Label;
    std::vector<std::string> Args;
    std::int32_t Width, Height;  // of a refused map; 0 when it is drawn
  };
  const std::vector<Case> cases = {
      {"a far vertex at the default budget", {far.string()}, far_w, far_h},
      {"one pixel over a budget given",
       {small.string(), "--max-pixels", std::to_string(small_pixels - 1)},
       Side(100),
       Side(50)},
      {"exactly the budget given",
       {small.string(), "--max-pixels", std::to_string(small_pixels)},
       0,
       0},
  };
  for (const Case& c : cases) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.Label) + (existing ? ", over an existing map" : ""));
      fs::remove(At("map.bmp"));
      if (existing) dir_.Write("map.bmp", "an older map");
      std::vector<std::string> args = c.Args;
      args.insert(args.end(), {"-o", At("map.bmp")});
      const ProcessResult r = Render(args);
      if (c.Width == 0) {
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(ReadWholeFile(At("map.bmp")).substr(0, 2), "BM");
        continue;
      }
      EXPECT_EQ(r.ExitCode, 1);
      const std::int64_t bytes = Bitmap::StrideFor(c.Width) * c.Height;
      for (const std::string& part :
           {fs::path(c.Args[0]).string(),
            std::to_string(c.Width) + "\u00D7" + std::to_string(c.Height) + " pixels",
            std::to_string(bytes) + " bytes", std::string("--max-pixels")})
        EXPECT_NE(r.Err.find(part), std::string::npos) << part << " in " << r.Err;
      EXPECT_EQ(r.Out, "");
      if (existing) {
        EXPECT_EQ(ReadWholeFile(At("map.bmp")), "an older map");
      } else {
        EXPECT_FALSE(fs::exists(At("map.bmp")));
      }
    }
  }
  for (const char* bad : {"0", "-5", "many"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Render({small.string(), "--max-pixels", bad, "-o", At("map.bmp")}).ExitCode, 2);
  }
}

TEST_F(OutputCli, ADeviceIsWrittenIntoAndALinkIsKept) {
#if defined(_WIN32)
  GTEST_SKIP() << "links are not followed on Windows, and its devices are not made in a folder";
#else
  const std::string level = Copy(samples::kNestedFile);
  // A link to a map in another folder: the map is replaced, the link stays a link.
  fs::create_directories(dir_.path() / "maps");
  dir_.Write("maps/real.bmp", "an older map");
  fs::create_symlink("maps/real.bmp", At("link.bmp"));
  ASSERT_EQ(Render({level, "-o", At("link.bmp")}).ExitCode, 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(At("link.bmp"))));
  EXPECT_EQ(ReadWholeFile(At("maps/real.bmp")).substr(0, 2), "BM");

  // The always-full device (1,7), made here: the write fails, and the device stays.
  const fs::path full = dir_.path() / "full";
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make devices here";
  const int probe = ::open(full.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "this folder's file system does not open devices";
  ::close(probe);
  const ProcessResult r = Render({level, "-o", full.string()});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find(full.string()), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("No space left on device"), std::string::npos) << r.Err;
  struct stat st {};
  ASSERT_EQ(::lstat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 7));
#endif
}

// The kernel's links to what a descriptor is open on (/dev/stdout, /dev/fd/N, /proc/self/fd/N)
// name a pipe by a text that is no path: the pipe is written into as it is. A map that goes to
// standard output sends the summary to the messages, as -o - does.
TEST_F(OutputCli, TheKernelsLinksToAnOpenDescriptorAreWrittenInto) {
#if !defined(__linux__)
  GTEST_SKIP() << "/dev/fd and /proc/self/fd are Linux's";
#else
  const std::string level = Copy(samples::kNestedFile);
  const ProcessResult to_file = Render({level, "-o", At("map.bmp")});
  ASSERT_EQ(to_file.ExitCode, 0) << to_file.Err;
  const std::string map = ReadWholeFile(At("map.bmp"));
  const std::string into = Quoted(At("into.bmp"));
  const std::string out = Quoted(At("out.txt"));
  const std::string messages = Quoted(At("messages.txt"));
  struct Case {
    std::string Output;
    std::string Streams;  // the shell's redirections: the map goes into into.bmp
    bool SummaryInMessages;
  };
  const Case cases[] = {
      {"/dev/stdout", "2> " + messages + " | cat > " + into, true},
      {"/proc/self/fd/1", "2> " + messages + " | cat > " + into, true},
      {"/dev/fd/3", "3>&1 > " + out + " 2> " + messages + " | cat > " + into, false},
      // A file the descriptor is open on is saved as any file, by its name.
      {"/dev/fd/3", "> " + out + " 2> " + messages + " 3> " + into, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Output + " " + c.Streams);
    for (const char* name : {"into.bmp", "out.txt", "messages.txt"}) fs::remove(At(name));
    const std::string command =
        Quoted(VELMORA_RENDER_BIN) + " " + Quoted(level) + " -o " + c.Output + " " + c.Streams;
    (void)std::system(command.c_str());  // a pipeline's status is its reader's
    EXPECT_TRUE(ReadWholeFile(At("into.bmp")) == map) << ReadWholeFile(At("messages.txt"));
    EXPECT_EQ(ReadWholeFile(At("messages.txt")), c.SummaryInMessages ? to_file.Out : "");
    EXPECT_EQ(ReadWholeFile(At("out.txt")), c.SummaryInMessages ? "" : to_file.Out);
  }
#endif
}

}  // namespace
}  // namespace velmora
