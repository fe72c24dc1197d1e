// A batch as a user at a terminal sees it: one progress line rewritten in place, cleared before
// the summary; none when standard error is not a terminal or with --quiet; and Ctrl-C, which
// lets the files in flight finish and still gives the summary and the report.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "batch_pack.h"
#include "bmp_file.h"
#include "process.h"
#include "terminal_process.h"
#include "test_files.h"

namespace velmora {
namespace {

#if !defined(_WIN32)
class BatchTerminal : public ::testing::Test {
 protected:
  // `count` levels of typical size, each of its own shape.
  void WriteLevels(int count) {
    fs::create_directories(dir_.path() / "pack");
    for (int i = 0; i < count; ++i)
      dir_.Write("pack/level" + std::to_string(1000 + i) + ".lev",
                 samples::SyntheticPot14(samples::SyntheticSize::Typical,
                                         static_cast<std::uint64_t>(i + 1)));
  }
  // In the system's own separators, as the program names the files it finds.
  std::string At(const std::string& relative) const {
    return (dir_.path() / fs::path(relative).make_preferred()).string();
  }

  TempDir dir_;
  TempDir streams_;
};

// Holds the batch still for a moment once its first map is saved, so that its next progress
// line, at most a tenth of a second after the one before, comes with files done and to come.
void PauseAfterTheFirstMap(pid_t child, const fs::path& first_map) {
  for (int wait = 0; wait < 3000 && !fs::exists(first_map); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(child, SIGSTOP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGCONT);
}

TEST_F(BatchTerminal, AProgressLineIsRewrittenInPlaceAndClearedBeforeTheSummary) {
  WriteLevels(24);
  const TerminalResult r = RunOnTerminal(
      VELMORA_RENDER_BIN, {At("pack"), "-O", At("out"), "-j", "1", "--scale", "2"},
      [&](pid_t child) { PauseAfterTheFirstMap(child, At("out/pack/level1000.lev.bmp")); });
  ASSERT_EQ(r.ExitCode, 0) << r.Screen;
  // The first line is drawn at once, before any file is done.
  EXPECT_EQ(r.Screen.rfind("\r0/24 files\033[K", 0), 0u) << r.Screen;
  // Cleared, then the summary on a line of its own.
  static const std::regex end(
      "\r\033\\[K24 files: 24 rendered, 0 not recognised, 0 unmatched, 0 failed, [0-9.]+ s\r\n$");
  EXPECT_TRUE(std::regex_search(r.Screen, end)) << r.Screen;
  // Once files are done: how many, the rate and the time left.
  static const std::regex progress(
      "\r([0-9]+)/24 files, [0-9.]+ files/s, [0-9]+ (s|min [0-9]{2} s) left\033\\[K");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.Screen, m, progress)) << r.Screen;
  EXPECT_GE(std::stoi(m[1]), 1);
  EXPECT_LT(std::stoi(m[1]), 24);
  // Nothing else: no line feed before the summary.
  EXPECT_EQ(r.Screen.find('\n'), r.Screen.size() - 1) << r.Screen;
}

TEST_F(BatchTerminal, NoProgressWhenTheMessagesAreNotATerminalOrWithQuiet) {
  WriteLevels(6);
  const ProcessResult piped =
      RunProcess(VELMORA_RENDER_BIN, {At("pack"), "-O", At("out"), "-j", "2"}, streams_.path());
  ASSERT_EQ(piped.ExitCode, 0) << piped.Err;
  EXPECT_EQ(piped.Err, "");
  EXPECT_EQ(piped.Out.rfind("6 files: 6 rendered", 0), 0u) << piped.Out;
  const TerminalResult quiet =
      RunOnTerminal(VELMORA_RENDER_BIN, {At("pack"), "-O", At("out2"), "--quiet"});
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_EQ(quiet.Screen, "");
  EXPECT_TRUE(fs::exists(At("out2/pack/level1005.lev.bmp")));
}

TEST_F(BatchTerminal, AnInterruptFinishesTheFilesInFlightAndStillReports) {
  WriteLevels(200);
  const TerminalResult r = RunOnTerminal(
      VELMORA_RENDER_BIN,
      {At("pack"), "-O", At("out"), "-j", "2", "--scale", "1", "--json", At("report.json")},
      [&](pid_t child) {
        // As soon as the first map is there.
        for (int wait = 0; wait < 3000 && !fs::exists(At("out/pack/level1000.lev.bmp")); ++wait)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(child, SIGINT);
      });
  if (r.ExitCode == 0) GTEST_SKIP() << "every file was done before the signal came";
  ASSERT_EQ(r.ExitCode, 128 + SIGINT) << r.Screen;
  EXPECT_NE(r.Screen.find(" not reached, "), std::string::npos) << r.Screen;
  const nlohmann::json report = nlohmann::json::parse(ReadWholeFile(At("report.json")));
  // Every input has its entry, in order; those never reached say so and name no map.
  const nlohmann::json& entries = report.at("inputs");
  ASSERT_EQ(entries.size(), 200u);
  std::size_t done = 0, not_reached = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& e = entries[i];
    EXPECT_EQ(e.at("path"), At("pack/level" + std::to_string(1000 + i) + ".lev"));
    const bool rendered = e.at("outcome") == "rendered";
    EXPECT_TRUE(rendered || e.at("outcome") == "not reached") << e.dump();
    EXPECT_EQ(e.contains("output"), rendered) << e.dump();
    (rendered ? done : not_reached) += 1;
  }
  EXPECT_GT(not_reached, 0u);
  EXPECT_EQ(report.at("summary").at("not_reached").get<std::size_t>(), not_reached);
  EXPECT_EQ(report.at("summary").at("rendered").get<std::size_t>(), done);
  // Every map there is whole, and nothing half written is left beside them.
  std::size_t maps = 0;
  for (const auto& e : fs::recursive_directory_iterator(At("out"))) {
    if (!e.is_regular_file()) continue;
    ++maps;
    EXPECT_EQ(BmpFile(ReadWholeFile(e.path())).HeaderProblem(), "") << e.path();
  }
  EXPECT_EQ(maps, done);
}
#else
// The terminal is a pseudo-terminal, which is POSIX; a Windows console cannot be made here.
TEST(BatchTerminal, RunsOnAPseudoTerminal) { GTEST_SKIP() << "no pseudo-terminal on Windows"; }
#endif

}  // namespace
}  // namespace velmora
