// velmora-render over many inputs (-O): a pack of every layout with replays and damaged files,
// its summary, its JSON report and its exit status; maps the same as single runs give; where
// the maps go; and the mistakes of usage that stop a batch before it starts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "batch_pack.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

using nlohmann::json;

// The summary line of a batch, parsed.
struct Summary {
  long Files = -1, Rendered = -1, NotRecognised = -1, Unmatched = -1, Failed = -1;
};

Summary ParseSummary(const std::string& out) {
  static const std::regex line(
      "^(\\d+) files?: (\\d+) rendered, (\\d+) not recognised, (\\d+) unmatched, (\\d+) failed, "
      "[0-9.]+ s\n$");
  std::smatch m;
  Summary s;
  if (std::regex_match(out, m, line)) {
    s.Files = std::stol(m[1]), s.Rendered = std::stol(m[2]), s.NotRecognised = std::stol(m[3]);
    s.Unmatched = std::stol(m[4]), s.Failed = std::stol(m[5]);
  }
  return s;
}

// Every file below the folder, relative to it, with its bytes.
std::vector<std::pair<std::string, std::string>> FilesBelow(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() || fs::is_symlink(e.symlink_status()))
      all.emplace_back(fs::relative(e.path(), folder).generic_string(),
                       fs::is_symlink(e.symlink_status())
                           ? "-> " + fs::read_symlink(e.path()).string()
                           : ReadWholeFile(e.path()));
  std::sort(all.begin(), all.end());
  return all;
}

class BatchCli : public ::testing::Test {
 protected:
  ProcessResult Render(const std::vector<std::string>& args) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
  }
  // In the system's own separators, as the program names the files it finds.
  std::string At(const std::string& relative) const {
    return (dir_.path() / fs::path(relative).make_preferred()).string();
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(BatchCli, APackRendersWithItsSummaryItsReportAndEveryFailureNamed) {
  const std::vector<PackFile> pack = WritePack(dir_);
  fs::create_directories(At("extra"));
  fs::copy_file(At("pack/early.leb"), At("extra/solo.leb"));
  const ProcessResult r = Render(
      {At("pack"), At("extra/solo.leb"), "-O", At("out"), "--json", At("report.json"), "-j", "3"});
  EXPECT_EQ(r.ExitCode, 1) << r.Err;

  const Summary s = ParseSummary(r.Out);
  EXPECT_EQ(s.Files, 14) << r.Out;
  EXPECT_EQ(s.Rendered, 8);
  EXPECT_EQ(s.NotRecognised, 3);
  EXPECT_EQ(s.Unmatched, 2);
  EXPECT_EQ(s.Failed, 1);

  const json report = json::parse(ReadWholeFile(At("report.json")));
  const json& entries = report.at("inputs");
  ASSERT_EQ(entries.size(), pack.size() + 1);
  for (std::size_t i = 0; i < pack.size(); ++i) {
    const PackFile& want = pack[i];
    const json& e = entries[i];
    SCOPED_TRACE(want.Path);
    EXPECT_EQ(e.at("path"), At(want.Path));
    EXPECT_EQ(e.at("outcome"), want.Outcome);
    // Only a map written is named.
    EXPECT_EQ(e.contains("output"), want.Outcome == "rendered");
    if (want.Outcome == "rendered") {
      EXPECT_EQ(e.at("output"), At("out/" + want.Path + ".bmp"));
      EXPECT_TRUE(e.at("message").is_null());
      EXPECT_EQ(e.at("layout"), want.Layout);
      EXPECT_EQ(e.at("title"), want.Title);
      EXPECT_GT(e.at("width").get<int>(), 0);
      EXPECT_GT(e.at("height").get<int>(), 0);
      EXPECT_GT(e.at("polygons").get<int>(), 0);
      if (want.Polygons >= 0) {
        EXPECT_EQ(e.at("polygons"), want.Polygons);
        EXPECT_EQ(e.at("vertices"), want.Vertices);
        EXPECT_EQ(e.at("objects"), want.Objects);
      }
      if (want.Frames >= 0) {
        EXPECT_EQ(e.at("replay_frames"), want.Frames);
      } else {
        EXPECT_TRUE(e.at("replay_frames").is_null());
      }
      EXPECT_TRUE(fs::exists(At("out/" + want.Path + ".bmp")));
    } else {
      const std::string message = e.at("message");
      EXPECT_NE(message.find(want.Message), std::string::npos) << message;
      // Named in the messages after the summary, with the same cause.
      EXPECT_NE(r.Err.find(At(want.Path) + ": "), std::string::npos) << r.Err;
      EXPECT_NE(r.Err.find(want.Message), std::string::npos) << r.Err;
      EXPECT_FALSE(fs::exists(At("out/" + want.Path + ".bmp")));
    }
    // To the microsecond.
    const double ms = e.at("milliseconds").get<double>();
    EXPECT_GE(ms, 0.0);
    EXPECT_NEAR(ms * 1000, std::round(ms * 1000), 1e-6) << ms;
  }
  // A file given by itself goes straight into the output folder, by its name.
  EXPECT_EQ(entries.back().at("output"), At("out/solo.leb.bmp"));
  EXPECT_EQ(entries.back().at("outcome"), "rendered");
  const json& summary = report.at("summary");
  EXPECT_EQ(summary.at("files"), 14);
  EXPECT_EQ(summary.at("rendered"), 8);
  EXPECT_EQ(summary.at("not_recognised"), 3);
  EXPECT_EQ(summary.at("unmatched"), 2);
  EXPECT_EQ(summary.at("failed"), 1);
  // The replay without a level in the pack names what to give.
  EXPECT_NE(r.Err.find("give --levels DIR"), std::string::npos) << r.Err;
  // Nothing but maps in the output folder: no temporary file, no folder for a failed input.
  for (const auto& [name, bytes] : FilesBelow(At("out"))) {
    EXPECT_EQ(name.substr(name.size() - 4), ".bmp") << name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
  }
  EXPECT_FALSE(fs::exists(At("out/pack/damaged")));
}

TEST_F(BatchCli, EveryMapIsTheOneASingleRunDraws) {
  const std::vector<PackFile> pack = WritePack(dir_);
  fs::copy_file(std::string(VELMORA_EXAMPLES_DIR) + "/example.lgr", At("example.lgr"));
  struct Case {
    std::vector<std::string> Options;  // the same for the batch and each single run
    const char* Extension;
    const char* Jobs;  // one: a single worker takes every file in turn, its model and bitmap reused
  };
  const std::vector<Case> cases = {
      {{}, "bmp", "1"},
      {{}, "bmp", "4"},
      {{"--scale", "2.5", "--arrows"}, "bmp", "4"},
      {{"--lgr", At("pack/../example.lgr")}, "bmp", "4"},
      {{"--format", "png"}, "png", "1"},
      {{"--format", "png"}, "png", "4"},
      {{"--format", "svg", "--width", "300"}, "svg", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Options) + " -j " + c.Jobs);
    fs::remove_all(At("out"));
    std::vector<std::string> batch = {At("pack"),        "-O", At("out"), "--json",
                                      At("report.json"), "-j", c.Jobs};
    batch.insert(batch.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Render(batch).ExitCode, 1);
    const json entries = json::parse(ReadWholeFile(At("report.json"))).at("inputs");
    int compared = 0;
    for (const json& e : entries) {
      if (e.at("outcome") != "rendered") continue;
      const std::string path = e.at("path");
      const std::string output = e.at("output");
      SCOPED_TRACE(path);
      EXPECT_EQ(output, At("out/" + fs::relative(path, dir_.path()).string() + "." + c.Extension));
      // A level is given as LEVEL; a replay with --replay, and a version 120 replay with the
      // level the batch found for it, as a single run needs it.
      std::vector<std::string> single;
      if (path.substr(path.size() - 4) != ".rec") {
        single = {path};
      } else if (path.find("across120") != std::string::npos) {
        single = {e.at("level").get<std::string>(), "--replay", path};
      } else {
        single = {"--replay", path};
      }
      const std::string map = At(std::string("single.") + c.Extension);
      single.insert(single.end(), {"-o", map});
      single.insert(single.end(), c.Options.begin(), c.Options.end());
      const ProcessResult one = Render(single);
      ASSERT_EQ(one.ExitCode, 0) << one.Err;
      EXPECT_EQ(ReadWholeFile(map), ReadWholeFile(output));
      // The single run's line names the size the report gives.
      EXPECT_NE(one.Out.find(std::to_string(e.at("width").get<int>()) + "\u00D7" +
                             std::to_string(e.at("height").get<int>())),
                std::string::npos)
          << one.Out;
      ++compared;
    }
    EXPECT_EQ(compared, 7);
  }
}

TEST_F(BatchCli, EachMapIsNamedAfterItsInputBelowTheFolderGiven) {
  // A level and its replay of one name, and one name in two layouts, never share a map.
  samples::LevelDescription level;
  level.Polygons = {polygon{-1, 0, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}}};
  level.Identifier = 4242;
  for (const char* name : {"pack/A.lev", "pack/A.leb", "pack/deep/er/B.VEL", "solo.lev"}) {
    fs::create_directories(fs::path(At(name)).parent_path());
    dir_.Write(name, samples::Pot14Bytes(level));
  }
  dir_.Write("pack/A.rec", samples::ReplayBytes({131, 4242, "a.lev", {{1, -1}, {5, -2}}}));
  struct Case {
    std::vector<std::string> Given;
    std::set<std::string> Maps;  // below the output folder
  };
  const std::set<std::string> pack_maps = {"pack/A.lev.bmp", "pack/A.leb.bmp", "pack/A.rec.bmp",
                                           "pack/deep/er/B.VEL.bmp"};
  const std::vector<Case> cases = {
      {{At("pack")}, pack_maps},
      {{At("pack/")}, pack_maps},
      {{At("pack/deep/../")}, pack_maps},
      {{At("pack/deep")}, {"deep/er/B.VEL.bmp"}},
      {{At("solo.lev"), At("pack/A.rec")}, {"solo.lev.bmp", "A.rec.bmp"}},
      // The same file twice is drawn once; a folder given twice is searched once.
      {{At("solo.lev"), At("solo.lev"), At("pack"), At("pack")},
       {"solo.lev.bmp", "pack/A.lev.bmp", "pack/A.leb.bmp", "pack/A.rec.bmp",
        "pack/deep/er/B.VEL.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Given));
    fs::remove_all(At("out"));
    std::vector<std::string> args = c.Given;
    args.insert(args.end(), {"-O", At("out")});
    const ProcessResult r = Render(args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    std::set<std::string> maps;
    for (const auto& [name, bytes] : FilesBelow(At("out"))) maps.insert(name);
    EXPECT_EQ(maps, c.Maps);
  }
  EXPECT_NE(ReadWholeFile(At("out/pack/A.rec.bmp")),
            ReadWholeFile(At("out/pack/A.lev.bmp")));  // the path
  // Two files of one name in different folders would write one map: the second is refused.
  fs::create_directories(At("other"));
  dir_.Write("other/solo.lev", BoxLevel(30, 10));
  fs::remove_all(At("out"));
  const ProcessResult r = Render({At("solo.lev"), At("other/solo.lev"), "-O", At("out")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find(At("other/solo.lev") + ": its map would be " + At("out/solo.lev.bmp")),
            std::string::npos)
      << r.Err;
  EXPECT_EQ(ParseSummary(r.Out).Failed, 1) << r.Out;
}

// A map the renderer refuses makes no folder, whichever writer would have refused it: the SVG
// writer refuses at the save, after the drawing that refuses the others.
TEST_F(BatchCli, ARefusedMapLeavesNoFolderInAnyFormat) {
  samples::LevelDescription level;
  level.Polygons = {polygon{-1, 0, {{0, 0}, {20, 0}, {20, 10}, {0, 10}}}};
  fs::create_directories(At("pack/good"));
  fs::create_directories(At("pack/bad"));
  dir_.Write("pack/good/A.lev", samples::Pot14Bytes(level));
  level.Objects = {{9, 0, 2, 2}};  // a kind with no colour
  dir_.Write("pack/bad/B.lev", samples::Pot14Bytes(level));
  for (const char* format : {"bmp", "png", "svg"}) {
    SCOPED_TRACE(format);
    fs::remove_all(At("out"));
    const ProcessResult r = Render({At("pack"), "-O", At("out"), "--format", format});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_NE(r.Err.find(At("pack/bad/B.lev") + ": the object 0 is of the kind 9"),
              std::string::npos)
        << r.Err;
    EXPECT_TRUE(fs::exists(At("out/pack/good/A.lev." + std::string(format))));
    EXPECT_FALSE(fs::exists(At("out/pack/bad")));
  }
}

TEST_F(BatchCli, AReplayFindsItsLevelInTheLevelsFolderAndManyReplaysShareOneLevel) {
  using namespace samples;
  fs::create_directories(At("levels"));
  fs::create_directories(At("replays"));
  dir_.Write("levels/Ride131.LEV", Pot14Bytes(Ride131Example()));
  dir_.Write("levels/across.lev", Pot06Bytes(AcrossExample()));
  // A level of the same name beside the replay, but not its level: the levels folder's is taken.
  dir_.Write("replays/ride131.lev", BoxLevel(5, 5));
  for (int i = 0; i < 12; ++i)
    dir_.Write("replays/ride" + std::to_string(i) + ".rec", ReplayBytes(Ride131Replay()));
  dir_.Write("replays/across.rec", ReplayBytes(Across120Replay()));
  const ProcessResult r =
      Render({At("replays"), "-O", At("out"), "--levels", At("levels"), "--json", At("r.json")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const json entries = json::parse(ReadWholeFile(At("r.json"))).at("inputs");
  ASSERT_EQ(entries.size(), 14u);
  std::set<std::string> maps;
  for (const json& e : entries) {
    const std::string path = e.at("path");
    SCOPED_TRACE(path);
    if (path.find("across") != std::string::npos) {
      EXPECT_EQ(e.at("level"), At("levels/across.lev"));
    } else if (path.substr(path.size() - 4) == ".rec") {
      EXPECT_EQ(e.at("level"), At("levels/Ride131.LEV"));
      maps.insert(ReadWholeFile(e.at("output").get<std::string>()));
    }
  }
  EXPECT_EQ(maps.size(), 1u);  // twelve replays of one ride, one map
  // A single run looks in the levels folder the same way, and draws the same maps.
  for (const char* replay : {"replays/ride3.rec", "replays/across.rec"}) {
    SCOPED_TRACE(replay);
    const ProcessResult one =
        Render({"--replay", At(replay), "--levels", At("levels"), "-o", At("one.bmp")});
    ASSERT_EQ(one.ExitCode, 0) << one.Err;
    EXPECT_EQ(ReadWholeFile(At("one.bmp")),
              ReadWholeFile(At(std::string("out/") + replay + ".bmp")));
  }
  // Without the folder, the level beside them fails the identifier test; the version 120 replay
  // finds none.
  const ProcessResult alone = Render({At("replays"), "-O", At("out2")});
  EXPECT_EQ(alone.ExitCode, 1);
  EXPECT_EQ(ParseSummary(alone.Out).Unmatched, 13) << alone.Out;
  EXPECT_NE(alone.Err.find(At("replays/ride131.lev") + ": not the level the replay"),
            std::string::npos)
      << alone.Err;
  EXPECT_NE(
      alone.Err.find(At("replays/across.rec") + ": no level file beside it has the identifier"),
      std::string::npos)
      << alone.Err;
}

TEST_F(BatchCli, LevelsAreFilesAndFoldersGivenAnyNumberOfTimesAndSearchedBelow) {
  using namespace samples;
  fs::create_directories(At("levels/deep/er"));
  fs::create_directories(At("more"));
  fs::create_directories(At("replays"));
  dir_.Write("levels/deep/er/Ride131.LEV", Pot14Bytes(Ride131Example()));
  dir_.Write("more/across.lev", Pot06Bytes(AcrossExample()));
  dir_.Write("replays/ride.rec", ReplayBytes(Ride131Replay()));
  dir_.Write("replays/across.rec", ReplayBytes(Across120Replay()));
  // It names a file that is nowhere: the level of its identifier is drawn, and said so.
  ReplayDescription renamed = Ride131Replay();
  renamed.LevelFileName = "gone.lev";
  dir_.Write("replays/renamed.rec", ReplayBytes(renamed));
  const ProcessResult r = Render({At("replays"), "-O", At("out"), "--levels", At("levels"),
                                  "--levels", At("more/across.lev"), "--json", At("r.json")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const json entries = json::parse(ReadWholeFile(At("r.json"))).at("inputs");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].at("level"), At("more/across.lev"));
  EXPECT_EQ(entries[1].at("level"), At("levels/deep/er/Ride131.LEV"));
  EXPECT_EQ(entries[2].at("level"), At("levels/deep/er/Ride131.LEV"));
  EXPECT_NE(
      r.Err.find(At("replays/renamed.rec") +
                 ": warning: the level file gone.lev that the replay names is "
                 "not there; " +
                 At("levels/deep/er/Ride131.LEV") + ", which has its identifier, is drawn instead"),
      std::string::npos)
      << r.Err;
  // A path given that is not there is a mistake, not a level missed for every replay.
  const ProcessResult missing =
      Render({At("replays"), "-O", At("out2"), "--levels", At("nowhere")});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_EQ(missing.Err.rfind(
                At("nowhere") + ": cannot search it for --levels: No such file or directory", 0),
            0u)
      << missing.Err;
  EXPECT_FALSE(fs::exists(At("out2")));
}

TEST_F(BatchCli, MistakesOfUsageStopTheRunBeforeAnythingIsDrawn) {
  WritePack(dir_);
  struct Case {
    const char* Label;
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"two inputs for one map",
       {At("pack/across.lev"), At("pack/early.leb"), "-o", At("map.bmp")},
       "-O DIR"},
      {"a folder and -o and -O", {At("pack"), "-o", At("map.bmp"), "-O", At("out")}, "excludes"},
      {"no input", {"-O", At("out")}, "INPUT is required"},
      {"neither -o nor -O", {At("pack/across.lev")}, "--output is required"},
      {"--replay in a batch",
       {At("pack"), "--replay", At("pack/rides/ride131.rec"), "-O", At("out")},
       "--replay"},
      {"--timings in a batch", {At("pack"), "--timings", "-O", At("out")}, "--json"},
      {"no jobs", {At("pack"), "-j", "0", "-O", At("out")}, "jobs"},
      {"a report over an input",
       {At("pack"), "-O", At("out"), "--json", At("pack/across.lev")},
       "same file as the input"},
  };
  const auto before = FilesBelow(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    const ProcessResult r = Render(c.Args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_TRUE(FilesBelow(dir_.path()) == before);
    EXPECT_FALSE(fs::exists(At("out")));
  }
}

}  // namespace
}  // namespace velmora
