// velmora-render as a user runs it: every bundled example to a map file, the options that change
// the map, and the ways a run fails without writing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "colours/map_colors.h"
#include "examples/bundled_examples.h"
#include "examples/level_writer.h"
#include "platform/extended.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using samples::LevelDescription;

// The folder comes in as a macro from the build. The tests read or copy the bundled examples from
// it and write their own files into the scratch folder.
const std::string kExamples = VELMORA_EXAMPLES_DIR;
// TypedSizesSetTheScaleAsTheWindowsSizeFieldsDo counts how often this text occurs in the messages,
// so it must match the program's warning word for word.
const std::string kTooLarge = "warning: the scale is unreasonably large";

// The command line speaks English: no Cyrillic letter (their UTF-8 lead bytes are 0xD0 to 0xD3)
// in what it says.
bool English(const std::string& text) {
  // The cast matters where char is signed: 0xD0 would be -48 there and fall outside the range.
  // UTF-8 continuation bytes end at 0xBF, so the trail bytes of other characters cannot match by
  // accident. The check is applied to error messages only; the summary may carry a Cyrillic title.
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xD0 && b <= 0xD3;
  });
}

// Returns the path of the bundled file itself, not of a copy, so a test must never name it as an
// output.
std::string Example(const char* name) { return kExamples + "/" + name; }

// The sizes start at -1, which no map has. Output that does not parse therefore fails the size
// comparisons instead of passing as an empty map.
struct Summary {
  std::string Layout, Title;
  std::int64_t Width = -1, Height = -1;
};

// The one line a successful run prints: layout, quoted title, width×height.
Summary ParseSummary(const std::string& out) {
  // The title group is greedy, so a title with quotes in it is taken up to the last quote that is
  // followed by a size. It may also be empty, as it is for the grid. The multiplication sign is
  // matched as its UTF-8 bytes.
  static const std::regex line("^(\\S+) \"(.*)\" (\\d+)\u00D7(\\d+)\n");
  std::smatch m;
  Summary s;
  if (std::regex_search(out, m, line)) {
    s.Layout = m[1];
    s.Title = m[2];
    s.Width = std::stoll(m[3]);
    s.Height = std::stoll(m[4]);
  }
  // Without a match the defaults go back unchanged; the caller's comparisons report the failure.
  return s;
}

// The map size of a polygon level at a scale, worked out from its description: the box of the
// kept vertices and of the objects (the start moved as the reader moves it), one unit of margin
// on each side, then round(extent x scale) + 1 with the product in extended precision.
std::pair<std::int64_t, std::int64_t> ExpectedSize(const LevelDescription& level,
                                                   double scale = 4.8) {
  // Starting from opposite infinities lets the first point set all four bounds, with no special
  // case for it.
  double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
  auto widen = [&](double x, double y) {
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  };
  // Flags may be shorter than Polygons: a polygon without a flag counts as kept, and only a flag
  // of exactly 1 leaves it out of the box.
  for (std::size_t i = 0; i < level.Polygons.size(); ++i)
    if (i >= level.Flags.size() || level.Flags[i] != 1)
      for (const Vertex& v : level.Polygons[i].Vertices) widen(v.X, v.Y);
  // Objects widen the box as vertices do, so one that lies outside every polygon still enlarges
  // the map. Kind 4 is the start, which is shifted by (+0.85, -0.6) before it counts.
  for (const LevelObject& o : level.Objects)
    o.Kind == 4 ? widen(o.X + 0.85, o.Y - 0.6) : widen(o.X, o.Y);
  // The 2 is the margin of one unit on both sides. A box 98 units wide has an extent of 100, which
  // at 4.8 gives 480 + 1 = 481 pixels.
  const double w = max_x - min_x + 2, h = max_y - min_y + 2;
  // The cast comes before the multiplication so that the product is formed in extended precision.
  // Multiplying as doubles first could round a product near a half to the other side and put the
  // expected size one pixel off.
  return {*NearestInt64(static_cast<Extended>(w) * scale) + 1,
          *NearestInt64(static_cast<Extended>(h) * scale) + 1};
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. The captured
// streams have a folder of their own, which lets AFailedRunWritesNothingAndKeepsAnExistingMap
// count what is in dir_ without finding them there.
class RenderCli : public ::testing::Test {
 protected:
  // Standard output is not redirected elsewhere, so the result's Out holds the summary line and
  // Err the warnings and errors.
  ProcessResult Render(std::vector<std::string> args) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
  }
  std::string Out(const std::string& name) const { return (dir_.path() / name).string(); }

  TempDir dir_;
  TempDir streams_;
};

// Size is the expected width and height in pixels. It is checked against both the printed summary
// and the bitmap's own header.
struct ExampleCase {
  const char* Label;
  std::vector<std::string> Inputs;  // LEVEL and/or --replay REC
  const char* Layout;
  const char* Title;
  std::pair<std::int64_t, std::int64_t> Size;
};

// Expected sizes of the polygon levels are worked out from the descriptions in ExpectedSize, not
// taken from an earlier run. A change to an example's description thus moves its expected size
// too.
TEST_F(RenderCli, EveryExampleRendersToABitmapOfItsSizeWithGroundInTheCorner) {
  // The grid's size by hand: 101 x 5/6 x 4.8 = 404, plus 1 is 405; 101 x 31/48 x 4.8 = 313.1,
  // rounded to 313, plus 1 is 314.
  const std::vector<ExampleCase> cases = {
      {"nested",
       {Example(samples::kNestedFile)},
       "POT14",
       "Пример",
       ExpectedSize(samples::NestedExample())},
      {"across",
       {Example(samples::kAcrossFile)},
       "POT06",
       "Across demo",
       ExpectedSize(samples::AcrossExample())},
      {"early",
       {Example(samples::kAtsFile)},
       "@@^!@",
       "Early layout",
       ExpectedSize(samples::AtsExample())},
      // The grid's frame is 101 x 5/6 by 101 x 31/48 units with no margin: 405 x 314 at 4.8.
      {"grid", {Example(samples::kGridFile)}, "grid", "", {405, 314}},
      {"ride131",
       {Example(samples::kRide131File)},
       "POT14",
       "Ride 131",
       ExpectedSize(samples::Ride131Example())},
      {"replay 131, level found beside it",
       {"--replay", Example(samples::kRide131Replay)},
       "POT14",
       "Ride 131",
       ExpectedSize(samples::Ride131Example())},
      {"replay 120 with its level",
       {Example(samples::kAcrossFile), "--replay", Example(samples::kAcross120Replay)},
       "POT06",
       "Across demo",
       ExpectedSize(samples::AcrossExample())},
  };
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const std::string out = Out("map.bmp");
    std::vector<std::string> args = c.Inputs;
    args.insert(args.end(), {"-o", out});
    const ProcessResult r = Render(args);
    // A fatal check, since there may be no map to read after a failed run. It ends the whole test,
    // so the cases after a failing one do not run.
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const Summary s = ParseSummary(r.Out);
    EXPECT_EQ(s.Layout, c.Layout);
    EXPECT_EQ(s.Title, c.Title);
    EXPECT_EQ(s.Width, c.Size.first);
    EXPECT_EQ(s.Height, c.Size.second);
    const BmpFile map(ReadWholeFile(out));
    // The header must be sound before the sizes and pixels read through it mean anything.
    ASSERT_EQ(map.HeaderProblem(), "");
    EXPECT_EQ(map.Width(), c.Size.first);
    EXPECT_EQ(map.Height(), c.Size.second);
    const MapColors standard;
    // The corner shows that the area outside the level is ground, and the sky count below shows
    // that the polygons were filled at all.
    EXPECT_EQ(map.Pixel(0, 0), standard[kGround]);
    EXPECT_GT(map.Count(standard[kSky]), 0);
    // Removed so that a later case which wrote no file could not pass on the map of the case
    // before it.
    fs::remove(out);
  }
}

// The same level is drawn with and without the replay, and only the difference is judged, because
// the level alone may already contain pixels of the flower colour.
TEST_F(RenderCli, AReplaysPathIsDrawnInTheFlowerColourOverItsLevel) {
  ASSERT_EQ(Render({Example(samples::kRide131File), "-o", Out("level.bmp")}).ExitCode, 0);
  ASSERT_EQ(Render({"--replay", Example(samples::kRide131Replay), "-o", Out("ride.bmp")}).ExitCode,
            0);
  const BmpFile level(ReadWholeFile(Out("level.bmp"))), ride(ReadWholeFile(Out("ride.bmp")));
  // Some 300 units at 4.8 pixels, 2 pixels wide, come to about 2880 pixels. The threshold of 1000
  // leaves room for stretches where the path covers itself or pixels that already had this colour.
  const Color flower = MapColors()[kFlower];
  // The path is 2 pixels wide over some 300 units of ride at 4.8 pixels a unit.
  EXPECT_GT(ride.Count(flower), level.Count(flower) + 1000);
}

TEST_F(RenderCli, ColoursComeFromAnLgrOrFromTheList) {
  const MapColors lgr = samples::ExampleLgrColors();
  // Starts from the standard colours and changes just two: ground is the fifth entry of the list
  // given to --colors and sky the sixth. The sky is written there in lower-case digits, so both
  // cases of hex digits are covered.
  MapColors listed;
  listed[kGround] = MakeColor(0x12, 0x34, 0x56);
  listed[kSky] = MakeColor(0xAB, 0xCD, 0xEF);
  struct Case {
    const char* Label;
    std::vector<std::string> Options;
    MapColors Expected;
  };
  const std::vector<Case> cases = {
      {"lgr", {"--lgr", Example(samples::kLgrFile)}, lgr},
      {"list", {"--colors", "#FFFFFF,#D40800,#000000,#003800,#123456,#abcdef"}, listed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    std::vector<std::string> args = {Example(samples::kNestedFile), "-o", Out("map.bmp")};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const ProcessResult r = Render(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const BmpFile map(ReadWholeFile(Out("map.bmp")));
    EXPECT_EQ(map.Pixel(0, 0), c.Expected[kGround]);
    EXPECT_GT(map.Count(c.Expected[kSky]), 0);
    EXPECT_GT(map.Count(c.Expected[kApple]), 0);
    // No pixel of the standard sky may remain once another sky is chosen. If the expected sky
    // happens to equal the standard one, the count is compared with itself and the check has no
    // effect.
    EXPECT_EQ(map.Count(MapColors()[kSky]),
              c.Expected[kSky] == MapColors()[kSky] ? map.Count(c.Expected[kSky]) : 0);
  }
}

TEST_F(RenderCli, ArrowsShowTheGravityOfApples) {
  ASSERT_EQ(Render({Example(samples::kNestedFile), "-o", Out("squares.bmp")}).ExitCode, 0);
  ASSERT_EQ(Render({Example(samples::kNestedFile), "--arrows", "-o", Out("arrows.bmp")}).ExitCode,
            0);
  const Color apple = MapColors()[kApple];
  std::int64_t arrows = 0;
  // Counts the apples (Kind 2) whose gravity is a direction, 1 to 4. Other apples look the same in
  // both maps and cancel out in the difference.
  for (const LevelObject& o : samples::NestedExample().Objects)
    arrows += o.Kind == 2 && o.Gravity >= 1 && o.Gravity <= 4;
  // Without such an apple the comparison below would be 0 = 0 and prove nothing.
  ASSERT_GT(arrows, 0);
  // A square frame paints 8 pixels, an arrow 11; the example's apples lie apart from each other.
  const BmpFile squares(ReadWholeFile(Out("squares.bmp"))),
      with_arrows(ReadWholeFile(Out("arrows.bmp")));
  // Each arrow has 11 - 8 = 3 pixels more than the square it replaces, so two such apples would
  // make a difference of 6. This holds only while no apple overlaps another.
  EXPECT_EQ(with_arrows.Count(apple) - squares.Count(apple), 3 * arrows);
}

// A level whose polygon spans X 0..span_x and Y 0..span_y, so its map extent is span + 2.
std::string BoxLevel(double span_x, double span_y) {
  // Only the polygon is set. The four corners are listed in order around the box, starting at the
  // origin.
  LevelDescription level;
  polygon box;
  box.Vertices = {{0, 0}, {span_x, 0}, {span_x, span_y}, {0, span_y}};
  level.Polygons = {box};
  return samples::Pot14Bytes(level);
}

// The expected sizes fit scale = (width - 1) / extent, the inverse of the map size. Width 241 over
// an extent of 100 gives 2.4, and so a height of 50 x 2.4 + 1 = 121. Width 3000 gives 29.99, which
// is cut to 24 with a warning: 2401 by 1201. A scale of exactly 24 is still within the limit and
// does not warn.
TEST_F(RenderCli, TypedSizesSetTheScaleAsTheWindowsSizeFieldsDo) {
  struct Case {
    // This is the extent with its margins, not the polygon's span. The fractions 1/32 and 1/128
    // are exact in binary, so they land on the intended side of rounding: 100.03125 x 24 = 2400.75
    // goes up to 2401, while 100.0078125 x 24 = 2400.1875 goes down to 2400.
    double LevelWidth;  // level height 50 throughout
    std::vector<std::string> Option;
    int Warnings;
    std::int64_t Width, Height;
  };
  const std::vector<Case> cases = {
      {100, {}, 0, 481, 241},
      {100, {"--width", "241"}, 0, 241, 121},
      {100, {"--width", "3000"}, 1, 2401, 1201},
      {100, {"--height", "2000"}, 1, 2401, 1201},
      {100, {"--width", "007"}, 0, 7, 4},
      {100, {"--width", "1"}, 0, 1, 1},
      // Rounding up at the limit: the width is taken once more and warns again.
      {100.03125, {"--width", "3000"}, 2, 2402, 1201},
      // Rounding down: one warning, and the scale stays just below 24.
      {100.0078125, {"--width", "3000"}, 1, 2401, 1201},
      {100, {"--scale", "30"}, 1, 2401, 1201},
      {100, {"--scale", "24"}, 0, 2401, 1201},
      {100, {"--scale", "0"}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Option) + " at width " + std::to_string(c.LevelWidth));
    // The margins add 2 to each span, so 2 is taken off here: a span of 98 by 48 makes an extent
    // of 100 by 50.
    const fs::path level = dir_.Write("box.lev", BoxLevel(c.LevelWidth - 2, 48));
    std::vector<std::string> args = {level.string(), "-o", Out("map.bmp")};
    args.insert(args.end(), c.Option.begin(), c.Option.end());
    const ProcessResult r = Render(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    int warnings = 0;
    // Every occurrence is counted, since one case expects the warning twice. Searching on from at
    // + 1 keeps the loop from finding the same one again.
    for (std::size_t at = r.Err.find(kTooLarge); at != std::string::npos;
         at = r.Err.find(kTooLarge, at + 1))
      ++warnings;
    EXPECT_EQ(warnings, c.Warnings) << r.Err;
    const Summary s = ParseSummary(r.Out);
    EXPECT_EQ(s.Width, c.Width);
    EXPECT_EQ(s.Height, c.Height);
    const BmpFile map(ReadWholeFile(Out("map.bmp")));
    EXPECT_EQ(map.Width(), c.Width);
    EXPECT_EQ(map.Height(), c.Height);
  }
}

TEST_F(RenderCli, AFailedRunWritesNothingAndKeepsAnExistingMap) {
  // A folder with replays and no levels, so that the search beside a replay finds nothing. It must
  // stay apart from the scratch folder itself, where vast.lev lies.
  const fs::path alone = dir_.path() / "alone";
  fs::create_directories(alone);
  fs::copy_file(Example(samples::kRide131Replay), alone / samples::kRide131Replay);
  fs::copy_file(Example(samples::kAcross120Replay), alone / samples::kAcross120Replay);
  // Two vertices 100,000 units apart: at 4.8 its map would need some 690 GB.
  LevelDescription vast;
  polygon line;
  // Each side is 100002 x 4.8 = 480009.6, rounded to 480010, plus 1. That squared, at 3 bytes a
  // pixel, is about 691 GB.
  line.Vertices = {{0, 0}, {100000, 100000}};
  vast.Polygons = {line};
  const std::string vast_level = dir_.Write("vast.lev", samples::Pot14Bytes(vast)).string();
  struct Case {
    const char* Label;
    std::vector<std::string> Args;
    // In the table below, 1 stands for a file that cannot be read or used, and 2 for a wrong call:
    // a bad option, a replay given as the level, or a --levels folder that does not exist.
    int Exit;
    // Looked for anywhere in the messages. An empty text is found in any string, so the "map too
    // large" case rests on the file name in front and on the messages not being empty.
    std::string Message;
    std::string About;  // the file the message begins with; empty for a mistake in the options
  };
  const std::string nested = Example(samples::kNestedFile);
  const std::string missing = (dir_.path() / "missing.lev").string();
  const std::string lonely = (alone / samples::kRide131Replay).string();
  const std::string across120 = Example(samples::kAcross120Replay);
  const std::string lonely120 = (alone / samples::kAcross120Replay).string();
  const std::vector<Case> cases = {
      {"not a level",
       {Example(samples::kLgrFile)},
       1,
       "not a level file of any supported layout",
       Example(samples::kLgrFile)},
      {"missing level", {missing}, 1, "cannot open: No such file or directory", missing},
      {"folder as level",
       {dir_.path().string()},
       1,
       "cannot open: Is a directory",
       dir_.path().string()},
      {"map too large", {vast_level}, 1, "", vast_level},
      {"not an LGR", {nested, "--lgr", nested}, 1, "not an LGR file", nested},
      {"missing LGR",
       {nested, "--lgr", missing},
       1,
       "cannot open: No such file or directory",
       missing},
      {"missing replay",
       {nested, "--replay", missing},
       1,
       "cannot open: No such file or directory",
       missing},
      {"not a replay",
       {nested, "--replay", nested},
       1,
       "not a replay of version 120 or 131",
       nested},
      {"replay of another level", {nested, "--replay", across120}, 1, "not the level", nested},
      {"replay 131 without its level", {"--replay", lonely}, 1, "ride131.lev", lonely},
      {"replay 120 without its level",
       {"--replay", lonely120},
       1,
       "no level file beside it has the identifier",
       lonely120},
      {"replay as the level", {lonely}, 2, "give it as --replay", lonely},
      {"levels not there",
       {"--replay", lonely, "--levels", missing},
       2,
       "cannot search it for --levels: No such file or directory",
       missing},
      {"scale not a number", {nested, "--scale", "abc"}, 2, "Invalid scale: abc", ""},
      {"negative scale", {nested, "--scale", "-1"}, 2, "Invalid scale: -1", ""},
      {"width not an integer",
       {nested, "--width", "12a"},
       2,
       "Invalid width: '12a' is not a valid integer value",
       ""},
      {"height zero", {nested, "--height", "0"}, 2, "Invalid height: 0", ""},
      {"five colours",
       {nested, "--colors", "#FFFFFF,#D40800,#000000,#003800,#17123C"},
       2,
       "Invalid colors",
       ""},
      {"two sizes", {nested, "--width", "100", "--scale", "2"}, 2, "excludes", ""},
      {"unknown option", {nested, "--frobnicate"}, 2, "frobnicate", ""},
  };
  for (const Case& c : cases) {
    // Each case runs twice: a failure must neither create a map nor touch one that is already
    // there.
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(c.Label) + (existing ? ", over an existing map" : ""));
      const fs::path out = dir_.path() / "map.bmp";
      // Clears what the previous round left; removing a file that does not exist is not an error.
      fs::remove(out);
      if (existing) dir_.Write("map.bmp", "an older map");
      std::vector<std::string> args = c.Args;
      args.insert(args.end(), {"-o", out.string()});
      const ProcessResult r = Render(args);
      EXPECT_EQ(r.ExitCode, c.Exit);
      EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
      EXPECT_FALSE(r.Err.empty());
      if (!c.About.empty()) {
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(r.Err.rfind(c.About + ": ", 0), 0u) << r.Err;
      }
      EXPECT_TRUE(English(r.Err)) << r.Err;
      EXPECT_EQ(r.Out, "");
      if (existing) {
        EXPECT_EQ(ReadWholeFile(out), "an older map");
      } else {
        EXPECT_FALSE(fs::exists(out));
      }
      // Nothing left behind beside the target either.
      std::size_t entries = 0;
      // The test's own alone and vast.lev are left out. Whatever else remains is counted, so a
      // partly written temporary file would raise the number above the expected 1 or 0.
      for (const auto& e : fs::directory_iterator(dir_.path()))
        entries += e.path().filename() != "alone" && e.path().filename() != "vast.lev";
      EXPECT_EQ(entries, existing ? 1u : 0u);
    }
  }
}

// The bytes with a double written over those at `offset`.
std::string WithDouble(std::string bytes, std::size_t offset, double value) {
  // memcpy is used because the offsets, such as 210 and 130, are not multiples of 8. The string is
  // a copy, so the caller's bytes stay as they were. The eight bytes from offset on must lie
  // inside it.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

// From 138 to 210 are 72 bytes: four vertices of two doubles take 64, and 8 more belong to the
// polygon. Changing BoxLevel's number of vertices would move the object count and break both the
// offset written here and the one in the message.
TEST_F(RenderCli, ACountBeyondTheFileIsADamagedFileNotAShortageOfMemory) {
  // One polygon of four vertices from 138: the object count stands at 210.
  const std::string path =
      dir_.Write("damaged.lev", WithDouble(BoxLevel(10, 10), 210, 1e6)).string();
  const ProcessResult r = Render({path, "-o", Out("map.bmp")});
  EXPECT_EQ(r.ExitCode, 1);
  // The messages are compared as a whole, so an additional line would fail too. The count of 1e6
  // has to appear as a plain integer.
  EXPECT_EQ(r.Err, path +
                       ": the file is damaged: the object count 1000000 stored at offset 210 is "
                       "larger than the rest of the file can hold\n");
  EXPECT_FALSE(fs::exists(Out("map.bmp")));
}

TEST_F(RenderCli, AFileCutShortIsDrawnWithAWarningOfWhereItEnds) {
  // Two polygons counted, one stored, which fills the file: the second and the object count
  // are read beyond the end, as zeros.
  LevelDescription level;
  polygon zigzag;
  // Y alternates between 0 and 1, so neighbouring vertices differ and the line turns at each one.
  for (int k = 0; k < 51; ++k)
    zigzag.Vertices.push_back({static_cast<double>(k), static_cast<double>(k % 2)});
  level.Polygons = {zigzag};
  // The polygon count stands at 130, just before the first polygon at 138. Only the count is
  // raised to 2; no second polygon is added.
  const std::string bytes = WithDouble(samples::Pot14Bytes(level), 130, 2);
  // The expected warning quotes 970 as the end of the file, so a change in what Pot14Bytes writes
  // shows up here first and not as a puzzling message.
  ASSERT_EQ(bytes.size(), 970u);
  const std::string path = dir_.Write("cut.lev", bytes).string();
  const ProcessResult r = Render({path, "-o", Out("map.bmp")});
  // A file cut short is not a failure: the run exits with 0, prints its summary and writes the
  // map, and the warning goes to the messages.
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, path +
                       ": warning: the file ends at offset 970, before all the data it describes "
                       "(it is cut short)\n");
  EXPECT_EQ(ParseSummary(r.Out).Layout, "POT14");
  EXPECT_TRUE(fs::exists(Out("map.bmp")));
}

TEST_F(RenderCli, TheReplayFindsItsLevelWhateverTheCaseOfItsName) {
  // A folder holding only these two files, so the level can be found under no other spelling. On a
  // case-sensitive file system, opening ride131.lev directly would fail, and the folder has to be
  // searched without regard to case.
  const fs::path folder = dir_.path() / "rides";
  fs::create_directories(folder);
  fs::copy_file(Example(samples::kRide131Replay), folder / "ride131.rec");
  fs::copy_file(Example(samples::kRide131File), folder / "RIDE131.LEV");
  const ProcessResult r =
      Render({"--replay", (folder / "ride131.rec").string(), "-o", Out("map.bmp")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(ParseSummary(r.Out).Title, "Ride 131");
}

TEST_F(RenderCli, HelpStatesEveryDefaultAndVersionNamesTheRelease) {
  const ProcessResult help = Render({"--help"});
  ASSERT_EQ(help.ExitCode, 0);
  // A new option is checked only once it is added here, under the last of the names its help line
  // gives.
  const std::vector<std::string> options = {"--output", "--max-pixels", "--arrows", "--timings",
                                            "--replay", "--lgr",        "--colors", "--width",
                                            "--height", "--scale"};
  // Each option's block: its line of names, then the lines of its text indented below.
  std::map<std::string, std::string> blocks;
  std::istringstream lines(help.Out);
  std::string current;
  for (std::string line; std::getline(lines, line);) {
    // An option's line starts with exactly two spaces and a dash. Its names run to the next space:
    // "  -o,--output FILE" would give "-o,--output", and the part after the last comma,
    // "--output", becomes the key.
    if (line.rfind("  -", 0) == 0) {
      const std::string names = line.substr(2, line.find(' ', 2) - 2);
      current = names.substr(names.rfind(',') == std::string::npos ? 0 : names.rfind(',') + 1);
    } else if (line.rfind("   ", 0) != 0) {
      // A line indented by fewer than three spaces, such as a heading or an empty line, ends the
      // block, so its text is not credited to the option before it.
      current.clear();
    }
    if (!current.empty()) blocks[current] += line + "\n";
  }
  for (const std::string& option : options) {
    SCOPED_TRACE(option);
    // Checked before the lookup below, because operator[] would insert an empty block for an
    // option that is not in the help.
    ASSERT_EQ(blocks.count(option), 1u) << help.Out;
    const std::string& text = blocks[option];
    EXPECT_TRUE(text.find("Default") != std::string::npos ||
                text.find("(required)") != std::string::npos)
        << text;
  }
  const ProcessResult version = Render({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  // The whole output is compared, so this text has to change together with the program's version.
  EXPECT_EQ(version.Out, "velmora-render 1.165\n");
}

TEST_F(RenderCli, TimingsFollowTheSummaryOneALine) {
  const ProcessResult r =
      Render({Example(samples::kNestedFile), "--timings", "-o", Out("map.bmp")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  // The whole output must match: the summary line, then the four timings in this order and nothing
  // after them. The number pattern admits an exponent, for very short times.
  const std::regex expected(
      "^[^\n]+\nread_ms ([0-9.e+-]+)\nnesting_ms ([0-9.e+-]+)\nrender_ms ([0-9.e+-]+)\nbmp_ms "
      "([0-9.e+-]+)\n$");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.Out, m, expected)) << r.Out;
  // The pattern would also let a minus sign through, which this check rules out. Zero is allowed,
  // as a step may be shorter than the clock can tell.
  for (int i = 1; i <= 4; ++i) EXPECT_GE(std::stod(m[i]), 0.0);
}

}  // namespace
}  // namespace velmora
