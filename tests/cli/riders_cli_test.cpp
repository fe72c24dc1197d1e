// velmora-render --riders and --rider-colors: rider 2's path on the map in every format, today's
// map unchanged by default and for one-rider replays, the report's riders, and the values
// refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "examples/level_writer.h"
#include "examples/replay_writer.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RidersCli : public ::testing::Test {
 protected:
  void SetUp() override {
    samples::LevelDescription level;
    level.Polygons = {polygon{-1, 0, {{0, 0}, {40, 0}, {40, 20}, {0, 20}}}};
    level.Objects = {{4, 0, 2, 2}, {1, 0, 30, 10}};
    level.Identifier = 5;
    lev_ = dir_.Write("ride.lev", samples::Pot14Bytes(level)).string();
    std::vector<samples::ReplayFrame> first, second;
    for (int i = 0; i < 60; ++i) {
      first.push_back({2.0f + 0.5f * static_cast<float>(i), -3.0f});
      second.push_back({2.0f + 0.5f * static_cast<float>(i), -15.0f});
    }
    samples::ReplayDescription one{131, 5, "ride.lev", first};
    one_ = dir_.Write("one.rec", samples::ReplayBytes(one)).string();
    samples::ReplayDescription two = one;
    two.SecondRider = samples::ReplayRider{second, {}};
    two_ = dir_.Write("two.rec", samples::ReplayBytes(two)).string();
    two.SecondRider->Frames = first;  // rider 2 on rider 1's very path
    same_ = dir_.Write("same.rec", samples::ReplayBytes(two)).string();
  }

  // The map's bytes, or "" when the run failed.
  std::string Map(const std::string& replay, const char* format,
                  const std::vector<std::string>& options = {}) {
    const std::string out = (dir_.path() / (std::string("map.") + format)).string();
    fs::remove(out);
    std::vector<std::string> args = {"--replay", replay, lev_, "-o", out};
    args.insert(args.end(), options.begin(), options.end());
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    return fs::exists(out) ? ReadWholeFile(out) : "";
  }

  TempDir dir_, streams_;
  std::string lev_, one_, two_, same_;
};

TEST_F(RidersCli, RiderTwoIsDrawnOnlyWhenAskedAndInItsColour) {
  for (const char* format : {"bmp", "png", "svg"}) {
    SCOPED_TRACE(format);
    const std::string today = Map(one_, format);
    ASSERT_FALSE(today.empty());
    // A one-rider replay, and rider 1 of a two-rider one by default, give today's map.
    EXPECT_EQ(Map(one_, format, {"--riders", "all"}), today);
    EXPECT_EQ(Map(two_, format), today);
    EXPECT_EQ(Map(two_, format, {"--riders", "first"}), today);
    const std::string all = Map(two_, format, {"--riders", "all"});
    EXPECT_NE(all, today);
    // Rider 1's own colour: its path, not the flowers.
    const std::string red = Map(one_, format, {"--rider-colors", "#FF0000"});
    EXPECT_NE(red, today);
    // Rider 2 over rider 1's path in rider 1's colour gives rider 1's pixels: the same line,
    // the same place, nothing else drawn. The SVG holds the line twice.
    if (std::string(format) == "svg") continue;
    EXPECT_EQ(Map(same_, format, {"--riders", "all", "--rider-colors", "#FFFFFF,#FFFFFF"}), today);
    EXPECT_EQ(Map(same_, format, {"--riders", "all", "--rider-colors", "#FF0000,#FF0000"}), red);
  }
  // In the SVG, rider 2's line follows rider 1's, in the default gold, or in the colour given.
  const std::string svg = Map(two_, "svg", {"--riders", "all"});
  const std::size_t first = svg.find("stroke=\"#ffffff\" stroke-width=\"2\"");
  const std::size_t second = svg.find("stroke=\"#ffc800\" stroke-width=\"2\"");
  ASSERT_NE(first, std::string::npos) << svg;
  ASSERT_NE(second, std::string::npos) << svg;
  EXPECT_LT(first, second);
  EXPECT_NE(Map(two_, "svg", {"--riders", "all", "--rider-colors", "#000001,#000002"})
                .find("stroke=\"#000002\" stroke-width=\"2\""),
            std::string::npos);
}

TEST_F(RidersCli, TheReportCountsEachRider) {
  const std::string report = (dir_.path() / "report.json").string();
  const ProcessResult r =
      RunProcess(VELMORA_RENDER_BIN,
                 {two_, "--levels", lev_, "-O", (dir_.path() / "out").string(), "--json", report},
                 streams_.path());
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto entry = nlohmann::json::parse(ReadWholeFile(report)).at("inputs").at(0);
  const auto& riders = entry.at("riders");
  ASSERT_EQ(riders.size(), 2u);
  for (const auto& rider : riders) {
    EXPECT_EQ(rider.at("frames"), 60);
    EXPECT_DOUBLE_EQ(rider.at("seconds").get<double>(), 2.0);
    EXPECT_EQ(rider.at("apples"), 0);
    EXPECT_TRUE(rider.at("finish_s").is_null());
  }
}

// A damaged tail is said, and the map drawn from what came before it: rider 2 cut inside its
// frames is no rider 2.
TEST_F(RidersCli, ADamagedTailIsAWarningAndTheMapIsStillDrawn) {
  const std::string whole = ReadWholeFile(two_);
  const std::size_t second_at = 36 + 27 * 60 + 4 + 4;
  const std::string cut = dir_.Write("cut.rec", whole.substr(0, second_at + 40)).string();
  const std::string out = (dir_.path() / "cut.bmp").string();
  const ProcessResult r = RunProcess(
      VELMORA_RENDER_BIN, {"--replay", cut, lev_, "-o", out, "--riders", "all"}, streams_.path());
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Err, cut + ": warning: rider 2's frame count 60 at offset " +
                       std::to_string(second_at) +
                       " is more than the file holds: the rest of the replay is not read\n");
  EXPECT_EQ(ReadWholeFile(out), Map(one_, "bmp"));
}

TEST_F(RidersCli, AMalformedValueIsAUsageError) {
  const std::string out = (dir_.path() / "bad.bmp").string();
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--riders", "both"},
                                              {"--riders", ""},
                                              {"--riders", "ALL"},
                                              {"--rider-colors", "red"},
                                              {"--rider-colors", "#FFFFFF,#000000,#FF0000"},
                                              {"--rider-colors", "#FFFFF"}}) {
    SCOPED_TRACE(bad[0] + " " + bad[1]);
    std::vector<std::string> args = {"--replay", two_, lev_, "-o", out};
    args.insert(args.end(), bad.begin(), bad.end());
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("Invalid rider"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace velmora
