// What a run must never write over: a map over another input of the batch, a report over an
// input or a map of the run; and what a report holds after an interrupt.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the renderer as a child process in a scratch folder whose file names are set to collide,
// then checks exit status, messages and the bytes left on disk. A map takes its input's whole name
// plus ".bmp", so an input and a map can claim one path. A map that would land on an input or the
// LGR fails alone with status 1, while a report that would do so stops the run with status 2. The
// last test separates the two output streams when the report goes to standard output.
std::string Example(const char* name) { return std::string(VELMORA_EXAMPLES_DIR) + "/" + name; }

class BatchSafety : public ::testing::Test {
 protected:
  // The map of "lv" is lv.bmp and that of "colours" is colours.bmp, so drawing into this same
  // folder would hit a level and an LGR. The names carry no level extension, yet both levels are
  // read when given by name.
  void SetUp() override {
    fs::copy_file(Example("nested.lev"), At("lv"));
    fs::copy_file(Example("across.lev"), At("lv.bmp"));
    fs::copy_file(Example("example.lgr"), At("colours.bmp"));
  }
  ProcessResult Render(const std::vector<std::string>& args) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
  }
  std::string At(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  // Kept apart from dir_, which the first test also uses as the output folder.
  TempDir streams_;
};

TEST_F(BatchSafety, AMapThatWouldOverwriteAnInputIsRefusedAndTheInputKept) {
  const std::string across = ReadWholeFile(Example("across.lev"));
  const std::string lgr = ReadWholeFile(Example("example.lgr"));
  fs::copy_file(Example("early.leb"), At("colours"));
#if !defined(_WIN32)
  // The map of "linked" would be linked.bmp, another name of the level lv.bmp.
  fs::copy_file(Example("grid.vel"), At("linked"));
  // The two paths differ as text but name one file, so only a comparison of file identity can
  // refuse this map.
  fs::create_hard_link(At("lv.bmp"), At("linked.bmp"));
#endif
  struct Case {
    std::vector<std::string> Args;
    std::string Refused, Message;
  };
  // The first two cases swap the order of the inputs: "lv" is refused either way, even when lv.bmp
  // has already been taken as an input.
  const std::vector<Case> cases = {
    {{At("lv"), At("lv.bmp")}, At("lv"), "is the same file as the input " + At("lv.bmp")},
    {{At("lv.bmp"), At("lv")}, At("lv"), "is the same file as the input " + At("lv.bmp")},
    {{At("colours"), "--lgr", At("colours.bmp")}, At("colours"), "is the same file as the LGR"},
#if !defined(_WIN32)
    {{At("linked"), At("lv.bmp")}, At("linked"), "is the same file as the input " + At("lv.bmp")},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-O", dir_.path().string(), "--json", At("r.json")});
    const ProcessResult r = Render(args);
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_NE(r.Err.find(c.Refused + ": its map "), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(ReadWholeFile(At("lv.bmp")), across);
    EXPECT_EQ(ReadWholeFile(At("colours.bmp")), lgr);
    const json report = json::parse(ReadWholeFile(At("r.json")));
    // Just the colliding input may fail. In the first case lv.bmp is still drawn, to lv.bmp.bmp,
    // so one refusal does not end the batch.
    for (const json& e : report.at("inputs"))
      EXPECT_EQ(e.at("outcome"), e.at("path") == c.Refused ? "failed" : "rendered") << e.dump();
  }
}

TEST_F(BatchSafety, AReportOverAnInputOrAMapOfTheRunIsAUsageErrorWithNothingWritten) {
  fs::create_directories(At("out"));
  fs::copy_file(Example("across.lev"), At("out/lv.bmp"));  // a map of an earlier run
  const std::string kept = ReadWholeFile(At("out/lv.bmp"));
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  // The report path is spelled differently from the map in the second case (out/../out), and in
  // the fourth the map's folder does not exist yet; both clashes must still be found.
  const std::vector<Case> cases = {
      {{At("lv"), "-o", At("m.png"), "--json", At("m.png")}, "is the map " + At("m.png")},
      {{At("lv"), "-o", At("out/lv.bmp"), "--json", At("out/../out/lv.bmp")}, "is the map"},
      {{At("lv"), "-o", At("m.png"), "--json", At("lv")}, "same file as the level"},
      {{At("lv"), "-O", At("new"), "--json", At("new/lv.bmp")}, "is the map of " + At("lv")},
      {{At("lv"), "-O", At("out"), "--json", At("out/lv.bmp")}, "is the map of " + At("lv")},
      {{At("lv"), At("lv.bmp"), "-O", At("out"), "--json", At("lv.bmp")}, "same file as the input"},
      {{At("lv"), "-o", "-", "--json", "-"}, "both write to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const ProcessResult r = Render(c.Args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(At("m.png")));
    EXPECT_FALSE(fs::exists(At("new")));
    // Nothing is reset between cases, so a write by one of them would show here or in a later one.
    EXPECT_EQ(ReadWholeFile(At("out/lv.bmp")), kept);
    EXPECT_EQ(ReadWholeFile(At("lv")), ReadWholeFile(Example("nested.lev")));
  }
}

TEST_F(BatchSafety, ADashSendsTheReportToStandardOutputAndTheSummaryToStandardError) {
  struct Case {
    std::vector<std::string> Args;
    std::string Summary;  // the start of the line on standard error
  };
  const std::vector<Case> cases = {
      {{At("lv"), "-o", At("m.png"), "--json", "-"}, "POT14 "},
      {{At("lv"), At("lv.bmp"), "-O", At("out"), "--json", "-"}, "2 files: 2 rendered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const ProcessResult r = Render(c.Args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err.rfind(c.Summary, 0), 0u) << r.Err;
    // The parser throws on text before or after the JSON, so this also proves that no summary line
    // got into standard output.
    const json report = json::parse(r.Out);
    EXPECT_EQ(report.at("inputs").at(0).at("path"), At("lv"));
    EXPECT_EQ(report.at("inputs").at(0).at("outcome"), "rendered");
  }
}

}  // namespace
}  // namespace velmora
