// velmora-render on files that meet the framework's errors: each message names the file, what the
// error met and where it is stored, and keeps the framework's own text for the cause.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "examples/level_writer.h"
#include "examples/lgr_writer.h"
#include "examples/replay_writer.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using samples::LevelDescription;

TEST(FrameworkErrors, NameWhatTheyMet) {
  TempDir dir;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  LevelDescription level;
  level.Polygons.resize(2);
  level.Polygons[0].Vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  level.Polygons[1].Vertices = {{2, 2}, {4, 2}, {std::nan(""), 4}};
  level.Objects = {{4, 0, 5, 5}};
  const std::string nan = write("nan.lev", samples::Pot14Bytes(level));
  level.Polygons.clear();
  const std::string empty = write("empty.lev", samples::Pot14Bytes(level));
  level.Polygons.resize(1);
  level.Polygons[0].Vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  level.Objects.push_back({9, 0, 2, 2});
  const std::string kind = write("kind.lev", samples::Pot14Bytes(level));
  level.Objects.pop_back();
  level.Identifier = 77;
  const std::string square = write("square.lev", samples::Pot14Bytes(level));
  const std::string ride = write(
      "ride.rec", samples::ReplayBytes({131, 77, "square.lev", {{1, -1}, {std::nanf(""), -2}}}));
  // The LGR ends ten bytes into the colour image's pixels: its name, sizes and PCX header come
  // first.
  std::string lgr = samples::LgrBytes(
      {0, {{"qcolors.pcx", samples::PcxBytes(samples::QcolorsImage(MapColors::Defaults()))}}});
  lgr.resize(17 + 24 + 128 + 10);
  const std::string cut = write("cut.lgr", lgr);

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // POT14 polygons start at 138, 8 bytes and 16 a vertex: the second's vertex 2 is at 250.
  const std::vector<Case> cases = {
      {{nan},
       nan + ": the vertex 2 of polygon 1 at offset 0xfa is not a number (Invalid floating point "
             "operation)"},
      {{empty}, empty + ": the level has no vertex (Range check error)"},
      {{kind}, kind + ": the object 1 is of the kind 9, which has no colour (Range check error)"},
      {{"--replay", ride, square},
       ride + ": the replay's path point 1 is not a number (Invalid floating point operation)"},
      {{square, "--lgr", cut},
       cut + ": the LGR ends at offset " + std::to_string(lgr.size()) +
           ", inside its colour image"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", (dir.path() / "map.bmp").string()});
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, dir.path());
    EXPECT_EQ(r.ExitCode, 1) << c.message;
    EXPECT_EQ(r.Err, c.message + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "map.bmp")) << c.message;
  }
}

// A report that cannot be written begins its message with its file, as every message does.
TEST(WriteErrors, AReportNamesItselfFirst) {
  TempDir dir;
  const std::string level = (dir.path() / "level.lev").string();
  LevelDescription square;
  square.Polygons.resize(1);
  square.Polygons[0].Vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::ofstream(level, std::ios::binary) << samples::Pot14Bytes(square);
  const std::string report = (dir.path() / "missing" / "report.json").string();
  const std::string why = ": Cannot create file \"" + report + "\". No such file or directory";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{level, "-o", (dir.path() / "map.bmp").string()}, report + why},
      {{level, "-O", (dir.path() / "out").string()}, report + why + "; nothing drawn"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--json", report});
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, dir.path());
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, c.message + "\n");
  }
}

}  // namespace
}  // namespace velmora
