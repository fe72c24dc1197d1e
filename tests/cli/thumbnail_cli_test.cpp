// velmora-render --size as a file manager's thumbnailer runs it: the map fitted within N x N by
// the longer side's size field, small levels left at the scale limit, the option's mistakes
// refused, damaged files of any content ending in a thumbnail or a clean failure, and costly
// ones given up at the time limit with nothing left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "box_level.h"
#include "examples/bundled_examples.h"
#include "examples/hostile_level.h"
#include "examples/level_writer.h"
#include "examples/synthetic_level.h"
#include "formats/png_reading.h"
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = VELMORA_EXAMPLES_DIR;
const std::string kTooLarge = "warning: the scale is unreasonably large";

struct PngSize {
  std::uint32_t Width = 0, Height = 0;
};

class ThumbnailCli : public ::testing::Test {
 protected:
  ProcessResult Run(std::vector<std::string> args) {
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path());
  }
  std::string At(const std::string& name) const { return (dir_.path() / name).string(); }
  // The PNG's size as its own structure gives it; a broken file fails the test.
  static PngSize SizeOf(const std::string& file) {
    const std::string bytes = ReadWholeFile(file);
    const test::PngStructure png = test::ReadStructure({bytes.begin(), bytes.end()});
    EXPECT_EQ(png.Problem, "") << file;
    return {png.Width, png.Height};
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(ThumbnailCli, EveryExampleFitsTheSquareAsTheLongerSidesSizeFieldMakesIt) {
  const auto at = [](const char* name) { return kExamples + "/" + name; };
  const std::vector<std::vector<std::string>> inputs = {
      {at(samples::kNestedFile)},  {at(samples::kAcrossFile)},
      {at(samples::kAtsFile)},     {at(samples::kGridFile)},
      {at(samples::kRide131File)}, {"--replay", at(samples::kRide131Replay)},
  };
  // 128 as a thumbnailer asks; 37 an odd size whose rounding differs.
  for (const char* n : {"128", "37"}) {
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.back() + " at " + n);
      const auto render = [&](const std::string& option, const std::string& out) {
        std::vector<std::string> args = input;
        args.insert(args.end(), {option, n, "-o", At(out)});
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return r;
      };
      const ProcessResult sized = render("--size", "size.png");
      render("--width", "width.png");
      render("--height", "height.png");
      EXPECT_EQ(sized.Err.find(kTooLarge), std::string::npos) << "the examples are not small";
      const PngSize size = SizeOf(At("size.png"));
      const PngSize by_width = SizeOf(At("width.png"));
      const PngSize by_height = SizeOf(At("height.png"));
      const auto limit = static_cast<std::uint32_t>(std::stoul(n));
      EXPECT_LE(size.Width, limit);
      EXPECT_LE(size.Height, limit);
      EXPECT_EQ(std::max(size.Width, size.Height), limit) << "the longer side fills the square";
      // The map is one the two fields draw that fits the square (both fit a square level).
      const bool width_fits = by_width.Height <= limit;
      const bool height_fits = by_height.Width <= limit;
      EXPECT_TRUE(width_fits || height_fits);
      const std::string thumbnail = ReadWholeFile(At("size.png"));
      EXPECT_TRUE((width_fits && thumbnail == ReadWholeFile(At("width.png"))) ||
                  (height_fits && thumbnail == ReadWholeFile(At("height.png"))))
          << "as the size field of the longer side draws it";
    }
  }
}

TEST_F(ThumbnailCli, ASmallLevelStaysAtTheScaleLimitWithoutAWarning) {
  // 4 x 3 units with the margins: 97 x 73 pixels at 24, well inside 128 x 128.
  const fs::path level = dir_.Write("small.lev", BoxLevel(2, 1));
  const ProcessResult sized = Run({"--size", "128", level.string(), "-o", At("size.png")});
  ASSERT_EQ(sized.ExitCode, 0) << sized.Err;
  EXPECT_EQ(sized.Err, "") << "the limit is what a thumbnail of a small level is drawn at";
  const ProcessResult at_limit = Run({"--scale", "24", level.string(), "-o", At("scale.png")});
  ASSERT_EQ(at_limit.ExitCode, 0) << at_limit.Err;
  const PngSize size = SizeOf(At("size.png"));
  EXPECT_EQ(size.Width, 97u);
  EXPECT_EQ(size.Height, 73u);
  EXPECT_EQ(ReadWholeFile(At("size.png")), ReadWholeFile(At("scale.png")));
  // The same size typed as a width is over the limit and says so.
  const ProcessResult width = Run({"--width", "128", level.string(), "-o", At("width.png")});
  EXPECT_NE(width.Err.find(kTooLarge), std::string::npos) << width.Err;
}

TEST_F(ThumbnailCli, ASizeWithAnotherScaleOptionOrNoPositiveIntegerIsAUsageError) {
  const fs::path level = dir_.Write("box.lev", BoxLevel(10, 10));
  const std::vector<std::vector<std::string>> cases = {
      {"--size", "128", "--width", "128"},
      {"--size", "128", "--height", "128"},
      {"--size", "128", "--scale", "2"},
      {"--size", "0"},
      {"--size", "-1"},
      {"--size", "x"},
      {"--size", ""},
      {"--size", "12x"},
  };
  for (std::vector<std::string> args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    SCOPED_TRACE(shown);
    args.insert(args.end(), {level.string(), "-o", At("map.png")});
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_FALSE(fs::exists(At("map.png")));
  }
}

// A POT14 file: the header up to the polygon count, then `rest`.
std::string Pot14Header(double polygon_count, const std::string& rest) {
  std::string bytes(130, '\0');
  std::memcpy(bytes.data(), "POT14", 5);
  bytes.append(reinterpret_cast<const char*>(&polygon_count), sizeof polygon_count);
  bytes += rest;
  if (bytes.size() < samples::kPot14MinSize) bytes.resize(samples::kPot14MinSize, '\0');
  return bytes;
}

std::string Int32s(std::initializer_list<std::int32_t> values) {
  std::string bytes;
  for (std::int32_t v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  return bytes;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Many small triangles scattered over the level, as a damaged or generated file might hold.
std::string ManyTriangles(int count) {
  samples::LevelDescription level;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 1000);
  for (int i = 0; i < count; ++i) {
    const double x = place(random), y = place(random);
    polygon p;
    p.Vertices = {{x, y}, {x + 1, y}, {x, y + 1}};
    level.Polygons.push_back(p);
  }
  return samples::Pot14Bytes(level);
}

TEST_F(ThumbnailCli, AFileOfAnyContentGivesAThumbnailOrACleanFailure) {
  constexpr std::size_t kTenMegabytes = 10u << 20;
  struct Case {
    const char* Name;
    std::string Bytes;
    bool Drawn;
  };
  const std::vector<Case> cases = {
      {"random.lev", RandomBytes(kTenMegabytes, 1), false},
      {"random_pot14.lev", "POT14" + RandomBytes(kTenMegabytes, 2), false},
      {"empty.lev", "", false},
      {"billions.lev", Pot14Header(1e15, Int32s({0, 3})), false},
      {"most_int32.lev", Pot14Header(2147483647.0, Int32s({0, 3})), false},
      // A polygon that claims ten megabytes of vertices the file does not hold.
      {"vertices_beyond.lev", Pot14Header(1, Int32s({0, 655360}) + RandomBytes(4096, 3)), false},
      // Ten megabytes of vertices behind a valid header, their bytes random.
      {"random_vertices.lev",
       Pot14Header(1, Int32s({0, static_cast<std::int32_t>(kTenMegabytes / 16)}) +
                          RandomBytes(kTenMegabytes, 4)),
       false},
      {"triangles.lev", ManyTriangles(40000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path level = dir_.Write(c.Name, c.Bytes);
    const ProcessResult r =
        Run({"--size", "128", level.string(), "-o", At("thumb.png"), "--format", "png"});
    if (c.Drawn) {
      EXPECT_EQ(r.ExitCode, 0) << r.Err;
      const PngSize size = SizeOf(At("thumb.png"));
      EXPECT_LE(std::max(size.Width, size.Height), 128u);
    } else {
      EXPECT_EQ(r.ExitCode, 1) << r.Err;
      EXPECT_EQ(r.Err.rfind(level.string() + ": ", 0), 0u) << "names the file: " << r.Err;
      EXPECT_FALSE(fs::exists(At("thumb.png")));
    }
    fs::remove(At("thumb.png"));
  }
}

// What the folder holds besides the level: a map, or a temporary file a save left.
std::vector<std::string> OthersIn(const fs::path& folder, const fs::path& level) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != level) others.push_back(entry.path().filename().string());
  return others;
}

// Levels that take many seconds to nest or to draw, given up within half a second; a normal
// level under the same limit is drawn. The limit is far from either: the test does not time.
TEST_F(ThumbnailCli, ACostlyLevelIsGivenUpAtTheTimeLimitLeavingNoFile) {
  struct Case {
    const char* Name;
    samples::HostileKind Kind;
    std::int32_t Count;
  };
  const Case cases[] = {
      {"squares.lev", samples::HostileKind::NestedSquares, 60000},
      {"squares_reversed.lev", samples::HostileKind::NestedSquaresInnermostFirst, 60000},
      {"wild.lev", samples::HostileKind::RandomOutline, 400000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir folder;
    const fs::path level =
        folder.Write(c.Name, samples::Pot14Bytes(samples::GenerateHostile(c.Kind, c.Count)));
    const fs::path map = folder.path() / "thumb.png";
    const ProcessResult r = Run({"--size", "256", "--time-limit", "0.5", level.string(), "-o",
                                 map.string(), "--format", "png"});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_EQ(r.Err.rfind(level.string() + ": gave up after 0.5 s: still ", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find("; --time-limit SECONDS allows more\n"), std::string::npos) << r.Err;
    EXPECT_EQ(OthersIn(folder.path(), level), std::vector<std::string>{})
        << "no map, no temporary file";
  }
  const fs::path level =
      dir_.Write("typical.lev",
                 samples::Pot14Bytes(samples::GenerateSynthetic(samples::SyntheticSize::Typical)));
  const ProcessResult r =
      Run({"--size", "256", "--time-limit", "0.5", level.string(), "-o", At("thumb.png")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(SizeOf(At("thumb.png")).Width, 256u);
}

// In a batch each input has its own limit: the costly one is given up, the others drawn.
TEST_F(ThumbnailCli, WithManyInputsEachHasItsOwnTimeLimit) {
  const fs::path costly = dir_.Write(
      "squares.lev",
      samples::Pot14Bytes(samples::GenerateHostile(samples::HostileKind::NestedSquares, 60000)));
  const fs::path normal =
      dir_.Write("typical.lev",
                 samples::Pot14Bytes(samples::GenerateSynthetic(samples::SyntheticSize::Typical)));
  const fs::path maps = dir_.path() / "maps";
  const ProcessResult r = Run({costly.string(), normal.string(), "-O", maps.string(), "--format",
                               "png", "--size", "128", "--time-limit", "0.5", "-j", "2", "-q"});
  EXPECT_EQ(r.ExitCode, 1) << r.Err;
  EXPECT_NE(r.Err.find(costly.string() + ": gave up after 0.5 s: still "), std::string::npos)
      << r.Err;
  EXPECT_EQ(OthersIn(maps, {}), std::vector<std::string>{"typical.lev.png"});
}

TEST_F(ThumbnailCli, ATimeLimitThatIsNoNumberAboveZeroIsAUsageError) {
  const fs::path level = dir_.Write("box.lev", BoxLevel(10, 10));
  for (const char* limit : {"0", "-1", "x", "", "inf", "nan", "0.5s", "1e-400"}) {
    SCOPED_TRACE(limit);
    const ProcessResult r =
        Run({"--size", "64", "--time-limit", limit, level.string(), "-o", At("map.png")});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_FALSE(fs::exists(At("map.png")));
  }
  // A limit too long for the clock to count is none.
  const ProcessResult r = Run({"--time-limit", "1e300", level.string(), "-o", At("map.png")});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
}

// A thumbnail's pixels are bounded unless --max-pixels says otherwise: 4097 x 4097 is beyond
// 2^24, a thin level's 4097 pixels wide map is not.
TEST_F(ThumbnailCli, ASizeBeyondAThumbnailsPixelsIsRefusedUnlessAllowed) {
  const fs::path square = dir_.Write("square.lev", BoxLevel(1000, 1000));
  const ProcessResult refused = Run({"--size", "4097", square.string(), "-o", At("map.png")});
  EXPECT_EQ(refused.ExitCode, 1) << refused.Err;
  EXPECT_NE(refused.Err.find("more than the limit of 16777216 pixels"), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(fs::exists(At("map.png")));
  // One given is the limit, larger or smaller.
  const ProcessResult given =
      Run({"--size", "64", "--max-pixels", "100", square.string(), "-o", At("map.png")});
  EXPECT_EQ(given.ExitCode, 1) << given.Err;
  EXPECT_NE(given.Err.find("more than the limit of 100 pixels"), std::string::npos) << given.Err;
  const fs::path thin = dir_.Write("thin.lev", BoxLevel(1000, 8));
  const ProcessResult drawn = Run({"--size", "4097", thin.string(), "-o", At("thin.png")});
  EXPECT_EQ(drawn.ExitCode, 0) << drawn.Err;
}

}  // namespace
}  // namespace velmora
