// velmora-render's map formats as a user meets them: the format chosen by the output's name or
// by --format, PNG maps that hold exactly the bitmap's pixels, SVG maps at the bitmap's size that
// a viewer renders, and saves in every format that fail or are refused without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "box_level.h"
#include "examples/bundled_examples.h"
#include "formats/png_reading.h"
#if VELMORA_TEST_EXPAT
#include "formats/svg_document.h"
#endif
#include "process.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = VELMORA_EXAMPLES_DIR;
const std::string kRsvg = VELMORA_RSVG_CONVERT;
const std::string kPngSignature = "\x89PNG\r\n\x1A\n";
// Of an example's SVG map as rsvg-convert renders it, the share of pixels that may differ from
// the bitmap map, all of them along strokes (at most 0.3 % on the examples).
constexpr std::int64_t kMostDifferingPercent = 2;

std::vector<std::uint8_t> BytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// What a map file is, by its first bytes.
std::string KindOf(const std::string& bytes) {
  if (bytes.rfind("BM", 0) == 0) return "bmp";
  if (bytes.rfind(kPngSignature, 0) == 0) return "png";
  if (bytes.rfind("<?xml", 0) == 0 && bytes.find("<svg") != std::string::npos) return "svg";
  return "?";
}

// The bitmap file's pixels as red, green, blue bytes, rows from the top.
std::vector<std::uint8_t> RgbOf(const BmpFile& bmp) {
  std::vector<std::uint8_t> rgb;
  for (std::int32_t y = 0; y < bmp.Height(); ++y)
    for (std::int32_t x = 0; x < bmp.Width(); ++x) {
      const Color c = bmp.Pixel(x, y);
      rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  return rgb;
}

// Every bundled level and replay; a version 131 replay finds its level itself.
struct Input {
  const char* Name;
  std::vector<std::string> Args;
};
std::vector<Input> Examples() {
  const auto at = [](const char* name) { return kExamples + "/" + name; };
  return {
      {samples::kNestedFile, {at(samples::kNestedFile)}},
      {samples::kAcrossFile, {at(samples::kAcrossFile)}},
      {samples::kAtsFile, {at(samples::kAtsFile)}},
      {samples::kGridFile, {at(samples::kGridFile)}},
      {samples::kRide131File, {at(samples::kRide131File)}},
      {samples::kAcross120Replay,
       {at(samples::kAcrossFile), "--replay", at(samples::kAcross120Replay)}},
      {samples::kRide131Replay, {"--replay", at(samples::kRide131Replay)}},
  };
}

// The default look, and colours from the LGR with arrows at a scale that gives odd sides.
std::vector<std::vector<std::string>> Looks() {
  return {{}, {"--lgr", kExamples + "/" + samples::kLgrFile, "--arrows", "--scale", "1.3"}};
}

class MapFormatsCli : public ::testing::Test {
 protected:
  ProcessResult Render(std::vector<std::string> args, const std::string& output,
                       std::vector<std::string> more = {}, const std::string& stdout_to = {}) {
    args.insert(args.end(), {"-o", output});
    args.insert(args.end(), more.begin(), more.end());
    return RunProcess(VELMORA_RENDER_BIN, args, streams_.path(), stdout_to);
  }
  std::string At(const std::string& name) const { return (dir_.path() / name).string(); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every example in every look drawn as a bitmap and in the format, with the same summary
  // line; check is given the bitmap file and the other file's bytes.
  template <class Check>
  void EveryExampleAsBitmapAnd(const std::string& format, Check check) {
    for (const Input& input : Examples()) {
      for (const auto& look : Looks()) {
        SCOPED_TRACE(std::string(input.Name) + (look.empty() ? "" : " with the LGR's colours"));
        const ProcessResult bmp_run = Render(input.Args, At("map.bmp"), look);
        const ProcessResult run = Render(input.Args, At("map." + format), look);
        if (bmp_run.ExitCode != 0 || run.ExitCode != 0) {
          ADD_FAILURE() << bmp_run.Err << run.Err;
          continue;
        }
        EXPECT_EQ(run.Out, bmp_run.Out) << "the same summary line";
        const BmpFile bmp(ReadWholeFile(At("map.bmp")));
        EXPECT_EQ(bmp.HeaderProblem(), "");
        check(bmp, ReadWholeFile(At("map." + format)));
      }
    }
  }

  TempDir dir_;
  TempDir streams_;
};

TEST_F(MapFormatsCli, EveryExampleAsPngIsTheBitmapsPixelsIndexedAt4Bits) {
  EveryExampleAsBitmapAnd("png", [](const BmpFile& bmp, const std::string& file) {
    const std::vector<std::uint8_t> png = BytesOf(file);
#if VELMORA_TEST_LIBPNG
    const test::LibpngImage decoded = test::DecodeWithLibpng(png);
    ASSERT_EQ(decoded.Problem, "");
    EXPECT_EQ(decoded.Width, static_cast<std::uint32_t>(bmp.Width()));
    EXPECT_EQ(decoded.Height, static_cast<std::uint32_t>(bmp.Height()));
    EXPECT_EQ(test::FirstDifference(RgbOf(bmp), decoded.Rgb, decoded.Width), "");
#endif
    const test::PngStructure structure = test::ReadStructure(png);
    EXPECT_EQ(structure.Problem, "");
    EXPECT_EQ(structure.Width, static_cast<std::uint32_t>(bmp.Width()));
    EXPECT_EQ(structure.Height, static_cast<std::uint32_t>(bmp.Height()));
    EXPECT_EQ(test::FirstDifference(RgbOf(bmp), structure.Rgb, structure.Width), "");
    EXPECT_EQ(structure.ColorType, 3) << "indexed";
    EXPECT_EQ(structure.BitDepth, 4);
  });
}

TEST_F(MapFormatsCli, TheFormatIsTheOptionsElseTheOutputsExtensionElseABitmap) {
  const std::vector<std::string> level = {kExamples + "/" + samples::kNestedFile};
  struct Case {
    const char* Output;
    std::vector<std::string> Format;
    const char* Kind;
  };
  const std::vector<Case> cases = {
      {"map.png", {}, "png"},
      {"MAP.PNG", {}, "png"},
      {"map.Svg", {}, "svg"},
      {"map.bmp", {}, "bmp"},
      {"map.dat", {}, "bmp"},  // an extension of no format keeps the bitmap, as it always was
      {"map", {}, "bmp"},
      {"map.png.old", {}, "bmp"},
      {"map.png", {"--format", "bmp"}, "bmp"},
      {"map.bmp", {"--format", "PNG"}, "png"},
      {"map.txt", {"--format", "svg"}, "svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Output) + (c.Format.empty() ? "" : " " + c.Format[1]));
    fs::remove(At(c.Output));
    const ProcessResult r = Render(level, At(c.Output), c.Format);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(KindOf(ReadWholeFile(At(c.Output))), c.Kind);
  }
  for (const char* bad : {"gif", "", "png,svg"}) {
    SCOPED_TRACE(bad);
    const ProcessResult r = Render(level, At("refused.png"), {"--format", bad});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("--format"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(At("refused.png")));
  }
}

TEST_F(MapFormatsCli, StandardOutputGetsTheFilesBytesInTheFormatGiven) {
  const std::vector<std::string> replay = {"--replay", kExamples + "/" + samples::kRide131Replay};
  for (const char* format : {"png", "svg", "bmp"}) {
    SCOPED_TRACE(format);
    const std::string file = At(std::string("map.") + format);
    const ProcessResult to_file = Render(replay, file, {"--timings"});
    ASSERT_EQ(to_file.ExitCode, 0) << to_file.Err;
    const ProcessResult piped =
        Render(replay, "-", {"--format", format, "--timings"}, "> " + Quoted(At("piped")));
    ASSERT_EQ(piped.ExitCode, 0) << piped.Err;
    EXPECT_EQ(KindOf(ReadWholeFile(file)), format);
    EXPECT_TRUE(ReadWholeFile(At("piped")) == ReadWholeFile(file));
    // The summary and the timings go with the messages, the save's time under the format's name.
    EXPECT_EQ(piped.Err.rfind(to_file.Out.substr(0, to_file.Out.find('\n') + 1), 0), 0u)
        << piped.Err;
    EXPECT_NE(piped.Err.find(std::string("\n") + format + "_ms "), std::string::npos) << piped.Err;
    EXPECT_EQ(piped.Err.find("render_ms") != std::string::npos, std::string(format) != "svg")
        << "an SVG map is not drawn as a bitmap: " << piped.Err;
  }
}

#if VELMORA_TEST_EXPAT && VELMORA_TEST_LIBPNG
bool HaveRsvg() { return !kRsvg.empty() && fs::exists(kRsvg); }
#endif

TEST_F(MapFormatsCli, EveryExampleAsSvgHasTheBitmapsSizeAndRendersToItsPixelsAwayFromEdges) {
#if !(VELMORA_TEST_EXPAT && VELMORA_TEST_LIBPNG)
  GTEST_SKIP() << "no expat and libpng in this build to read the SVG and its rendering back";
#else
  EveryExampleAsBitmapAnd("svg", [this](const BmpFile& bmp, const std::string& file) {
    const test::SvgDocument doc = test::ParseSvg(file);
    EXPECT_EQ(doc.Root.Name, "svg");
    EXPECT_EQ(test::ToInt(doc.Root.At("width")), bmp.Width());
    EXPECT_EQ(test::ToInt(doc.Root.At("height")), bmp.Height());
    if (!HaveRsvg()) return;

    fs::remove(At("rendered.png"));
    const ProcessResult rsvg =
        RunProcess(kRsvg, {"-o", At("rendered.png"), At("map.svg")}, streams_.path());
    ASSERT_EQ(rsvg.ExitCode, 0) << rsvg.Err;
    const test::LibpngImage rendered =
        test::DecodeWithLibpng(BytesOf(ReadWholeFile(At("rendered.png"))));
    ASSERT_EQ(rendered.Problem, "");
    ASSERT_EQ(rendered.Width, static_cast<std::uint32_t>(bmp.Width()));
    ASSERT_EQ(rendered.Height, static_cast<std::uint32_t>(bmp.Height()));
    // Strokes may part from the bitmap's pixel lines (the format tests bound where); the fills,
    // which are most of a map, are the bitmap's.
    const std::vector<std::uint8_t> want = RgbOf(bmp);
    std::int64_t differing = 0;
    for (std::size_t i = 0; i < want.size(); i += 3)
      differing += want[i] != rendered.Rgb[i] || want[i + 1] != rendered.Rgb[i + 1] ||
                   want[i + 2] != rendered.Rgb[i + 2];
    const auto pixels = static_cast<std::int64_t>(want.size() / 3);
    EXPECT_LT(differing * 100, pixels * kMostDifferingPercent)
        << differing << " of " << pixels << " pixels differ";
  });
#endif
}

TEST_F(MapFormatsCli, ThePixelBudgetHoldsForBitmapsAndSvgIsRefusedOnlyAsDrawingRefusesIt) {
#if !VELMORA_TEST_EXPAT
  GTEST_SKIP() << "no expat in this build to read the SVG back";
#else
  // A vertex a million units out: 4800011 x 251 pixels, over the budget as a bitmap of any kind,
  // but a small SVG document.
  const std::string far = dir_.Write("far.lev", BoxLevel(1e6, 50)).string();
  for (const char* name : {"far.bmp", "far.png"}) {
    SCOPED_TRACE(name);
    const ProcessResult r = Render({far}, At(name));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("--max-pixels"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(At(name)));
  }
  const ProcessResult svg = Render({far}, At("far.svg"));
  ASSERT_EQ(svg.ExitCode, 0) << svg.Err;
  const test::SvgDocument doc = test::ParseSvg(ReadWholeFile(At("far.svg")));
  EXPECT_EQ(test::ToInt(doc.Root.At("width")), 4800011);
  EXPECT_EQ(test::ToInt(doc.Root.At("height")), 251);
  EXPECT_LT(fs::file_size(At("far.svg")), 4096u);

  // A billion units out is beyond the 32 bits of a map's side: the bitmap, allowed every pixel,
  // and the SVG both fail with the same message, and the older maps stay.
  const std::string beyond = dir_.Write("beyond.lev", BoxLevel(1e9, 50)).string();
  const std::string all = std::to_string(std::numeric_limits<std::int64_t>::max());
  dir_.Write("old.bmp", "an older map");
  dir_.Write("old.svg", "an older map");
  const ProcessResult bmp_run = Render({beyond}, At("old.bmp"), {"--max-pixels", all});
  const ProcessResult svg_run = Render({beyond}, At("old.svg"));
  EXPECT_EQ(bmp_run.ExitCode, 1);
  EXPECT_EQ(svg_run.ExitCode, 1);
  EXPECT_NE(svg_run.Err.find(beyond), std::string::npos) << svg_run.Err;
  EXPECT_EQ(svg_run.Err, bmp_run.Err);
  EXPECT_EQ(ReadWholeFile(At("old.bmp")), "an older map");
  EXPECT_EQ(ReadWholeFile(At("old.svg")), "an older map");
#endif
}

TEST_F(MapFormatsCli, ASaveThatFailsInAnyFormatKeepsTheOlderMap) {
#if defined(_WIN32)
  GTEST_SKIP() << "the full disk is made by ulimit -f, a POSIX shell's";
#else
  const std::vector<std::string> level = {kExamples + "/" + samples::kNestedFile};
  for (const char* format : {"png", "svg", "bmp"}) {
    SCOPED_TRACE(format);
    const std::string name = std::string("map.") + format;
    ASSERT_EQ(Render(level, At("whole." + std::string(format))).ExitCode, 0);
    ASSERT_GT(fs::file_size(At("whole." + std::string(format))), 1024u)
        << "larger than the limit below";
    dir_.Write(name, "an older map");
    // Files of at most 512 bytes, the signal that would end the program at the limit ignored:
    // the write past it fails with EFBIG, as on a full disk.
    std::vector<std::string> args = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"",
                                     VELMORA_RENDER_BIN};
    args.insert(args.end(), level.begin(), level.end());
    args.insert(args.end(), {"-o", At(name)});
    const ProcessResult r = RunProcess("/bin/sh", args, streams_.path());
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find(At(name)), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("File too large"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadWholeFile(At(name)), "an older map");
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"map.bmp", "map.png", "map.svg", "whole.bmp",
                                                 "whole.png", "whole.svg"}))
      << "no temporary file is left";
#endif
}

TEST_F(MapFormatsCli, AnOutputThatIsAnInputIsRefusedInEveryFormat) {
  const fs::path level = dir_.path() / samples::kAcrossFile;
  fs::copy_file(kExamples + "/" + samples::kAcrossFile, level);
  fs::create_hard_link(level, At("across.png"));
  // Where no symbolic link can be made, a second hard link stands in for it.
  const bool symlinks = CanMakeSymlinks();
  if (symlinks) {
    fs::create_symlink(level, At("across.svg"));
  } else {
    fs::create_hard_link(level, At("across.svg"));
  }
  const std::string before = ReadWholeFile(level);
  struct Case {
    std::string Output;
    std::vector<std::string> Format;
    std::string StdoutTo;
  };
  const std::vector<Case> cases = {
      {level.string(), {"--format", "png"}, ""},
      {level.string(), {"--format", "svg"}, ""},
      {At("across.png"), {}, ""},
      {At("across.svg"), {}, ""},
      {"-", {"--format", "png"}, ">> " + Quoted(level.string())},
      {"-", {"--format", "svg"}, ">> " + Quoted(level.string())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Output + (c.Format.empty() ? "" : " " + c.Format[1]));
    const ProcessResult r = Render({level.string()}, c.Output, c.Format, c.StdoutTo);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("the level " + level.string()), std::string::npos) << r.Err;
    EXPECT_TRUE(ReadWholeFile(level) == before) << "the level changed";
  }
  if (symlinks) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(At("across.svg"))));
  }
}

}  // namespace
}  // namespace velmora
