// The PNG of every bundled example's map, drawn by the core as the programs draw it: libpng, the
// structure reader and, where it is installed, ImageMagick all read back exactly its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "example_model.h"
#include "examples/bundled_examples.h"
#include "formats/png_encoder.h"
#include "png_checks.h"
#include "png_reading.h"
#include "render/map_renderer.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Example {
  const char* level;
  const char* replay;  // drawn over the level, or null
};

// The order matters: the ImageMagick test picks entries 0 and 6 by position, the first level
// without a replay and the last one with it, so inserting or moving entries changes what it
// covers.
const Example kExamples[] = {
    {samples::kNestedFile, nullptr},
    {samples::kAcrossFile, nullptr},
    {samples::kAtsFile, nullptr},
    {samples::kGridFile, nullptr},
    {samples::kRide131File, nullptr},
    {samples::kAcrossFile, samples::kAcross120Replay},
    {samples::kRide131File, samples::kRide131Replay},
};

LevelModel ReadExample(const Example& e) {
  LevelModel model = ReadExampleModel(VELMORA_EXAMPLES_DIR, e.level, e.replay);
  // A replay must leave a path in the model, or its entry would not test a drawn path. EXPECT is
  // used because ASSERT returns without a value, which does not compile in a function returning a
  // model.
  if (e.replay != nullptr) {
    EXPECT_GT(model.PathHigh, 0);
  }
  return model;
}

// Position 1, the style with its own colours and scale, is also the one the ImageMagick test
// takes.
std::vector<MapStyle> Styles() {
  MapStyle plain;
  MapStyle lgr;
  lgr.Colors = samples::ExampleLgrColors();
  lgr.ArrowApples = true;
  lgr.Scale = 1.3;  // an odd width and height for some
  return {plain, lgr};
}

std::string Name(const Example& e, const MapStyle& s) {
  return std::string(e.level) + (e.replay ? std::string(" + ") + e.replay : "") + " at " +
         std::to_string(s.Scale);
}

TEST(PngExamples, EveryMapDecodesToItsPixels) {
  // One encoder serves all maps, so state left from an earlier image would show as a mismatch in a
  // later one.
  PngEncoder encoder;
  for (const Example& e : kExamples) {
    const LevelModel model = ReadExample(e);
    for (const MapStyle& style : Styles()) {
      SCOPED_TRACE(Name(e, style));
      const Bitmap map = RenderMap(model, style);
      std::vector<std::uint8_t> png;
      encoder.Encode(map, png);
      test::ExpectDecodesTo(map, png);
      // A map's colours are the style's, so always 4 bits a pixel.
      EXPECT_EQ(encoder.EncodedPixels(), PngPixels::Indexed4);
      // Each palette entry must equal one of the style's colours from kLow to kHigh, both
      // included.
      for (const Color c : encoder.Palette()) {
        bool in_style = false;
        for (int i = MapColors::kLow; i <= MapColors::kHigh; ++i) in_style |= style.Colors[i] == c;
        EXPECT_TRUE(in_style) << std::hex << c;
      }
    }
  }
}

// The shell's "command -v" exits with 0 when it finds the program, and its output is discarded.
bool HaveImageMagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

TEST(PngExamples, ImageMagickReadsTheSamePixels) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  TempDir dir;
  PngEncoder encoder;
  for (const Example& e : {kExamples[0], kExamples[6]}) {
    const MapStyle style = Styles()[1];
    SCOPED_TRACE(Name(e, style));
    const Bitmap map = RenderMap(ReadExample(e), style);
    std::vector<std::uint8_t> png;
    encoder.Encode(map, png);
    const fs::path file = dir.Write("map.png", std::string(png.begin(), png.end()));
    const fs::path rgb = dir.path() / "map.rgb";
    // The "rgb:" prefix asks for raw bytes without a header, three per pixel at depth 8, the
    // layout RgbOf gives.
    const std::string command = "convert '" + file.string() + "' -depth 8 'rgb:" + rgb.string() +
                                "' 2>'" + (dir.path() / "err.txt").string() + "'";
    // ASSERT ends the test here, since without a converted file there is nothing to compare.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(rgb, std::ios::binary);
    const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(test::FirstDifference(test::RgbOf(map), got, static_cast<std::uint32_t>(map.Width())),
              "");
  }
}

}  // namespace
}  // namespace velmora
