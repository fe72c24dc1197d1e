// The SVG map as a viewer shows it: rsvg-convert renders it at its own size, and the picture
// must be the bitmap map's pixels everywhere except within 2 pixels of a polygon outline, a
// marker or the replay path, where a vector stroke and the bitmap's pixel lines may part.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/process.h"
#include "example_model.h"
#include "examples/bundled_examples.h"
#include "examples/synthetic_level.h"
#include "formats/svg_writer.h"
#include "level/nesting.h"
#include "platform/save_file.h"
#include "render/map_renderer.h"
#include "render/raster_canvas.h"
#include "test_files.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = VELMORA_EXAMPLES_DIR;
const std::string kRsvg = VELMORA_RSVG_CONVERT;

LevelModel ReadExample(const char* level, const char* replay = nullptr) {
  return ReadExampleModel(kExamples, level, replay);
}

struct Rgba {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> Bytes;  // 4 a pixel, rows top down
};

Rgba DecodePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path.string() + ": " + image.message);
  image.format = PNG_FORMAT_RGBA;
  Rgba out;
  out.Width = static_cast<std::int32_t>(image.width);
  out.Height = static_cast<std::int32_t>(image.height);
  out.Bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.Bytes.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path.string() + ": " + image.message);
  return out;
}

// Paints, white on black, only some strokes of the map as the renderer draws them: the
// polygon outlines and the markers, or the replay path.
class StrokeMask final : public Canvas {
 public:
  enum class Take { OutlinesAndMarkers, Path };
  StrokeMask(Bitmap& mask, Take take) : inner_(mask, RasterCanvas::Mode::Immediate), take_(take) {
    inner_.SetPenColor(0xFFFFFF);
    inner_.SetBrushClear();
  }
  void SetPenColor(Color) override {}
  void SetPenWidth(int width) override { inner_.SetPenWidth(width); }
  void SetBrushColor(Color) override {}
  void SetBrushClear() override {}
  void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void Polygon(std::span<const Point> points) override {
    if (take_ == Take::OutlinesAndMarkers) inner_.Polygon(points);
  }
  void Polyline(std::span<const Point> points) override {
    if (take_ == Take::Path) inner_.Polyline(points);
  }
  void MoveTo(std::int32_t x, std::int32_t y) override { inner_.MoveTo(x, y); }
  void LineTo(std::int32_t x, std::int32_t y) override {
    if (take_ == Take::OutlinesAndMarkers)
      inner_.LineTo(x, y);
    else
      inner_.MoveTo(x, y);
  }
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    if (take_ == Take::OutlinesAndMarkers) inner_.Rectangle(x1, y1, x2, y2);
  }

 private:
  RasterCanvas inner_;
  Take take_;
};

// Where some strokes of the map are: the pixels that they paint in the bitmap.
std::vector<bool> StrokePixels(const LevelModel& level, const MapStyle& style,
                               StrokeMask::Take take) {
  const std::int32_t w = MapWidth(level, style.Scale);
  const std::int32_t h = MapHeight(level, style.Scale);
  Bitmap mask = Bitmap::Create(w, h);
  {
    StrokeMask canvas(mask, take);
    DrawMap(level, style, canvas);
  }
  std::vector<bool> on(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      on[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          mask.Pixel(x, y) != 0;
  return on;
}

// The pixels within Chebyshev distance `reach` of a marked one: a row pass, then a column pass.
std::vector<bool> Dilated(const std::vector<bool>& marked, std::int32_t w, std::int32_t h,
                          int reach) {
  const auto at = [w](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::vector<bool> rows(marked.size());
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (marked[at(x, y)])
        for (std::int32_t k = std::max(0, x - reach); k <= std::min(w - 1, x + reach); ++k)
          rows[at(k, y)] = true;
  std::vector<bool> near(marked.size());
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (rows[at(x, y)])
        for (std::int32_t k = std::max(0, y - reach); k <= std::min(h - 1, y + reach); ++k)
          near[at(x, k)] = true;
  return near;
}

struct Comparison {
  std::int64_t Pixels = 0;
  std::int64_t Outside = 0;     // differing pixels away from every stroke: must be none
  std::int64_t NearEdges = 0;   // within 2 of an outline or a marker
  std::int64_t NearEdges1 = 0;  // of those, within 1
  std::int64_t NearPath = 0;    // within 1 of the path, not within 2 of an outline or a marker
  std::int64_t NotOpaque = 0;

  void Add(const Comparison& c) {
    Pixels += c.Pixels;
    Outside += c.Outside;
    NearEdges += c.NearEdges;
    NearEdges1 += c.NearEdges1;
    NearPath += c.NearPath;
    NotOpaque += c.NotOpaque;
  }
  std::string Text() const {
    return std::to_string(Pixels) + " pixels; differing: " + std::to_string(Outside) +
           " away from strokes, " + std::to_string(NearEdges) +
           " within 2 of an outline or a marker (" + std::to_string(NearEdges1) +
           " of them within 1), " + std::to_string(NearPath) + " elsewhere within 1 of the path";
  }
};

// A differing pixel is allowed within 2 pixels of a polygon outline or a marker, and within 1
// of the replay path: the bitmap widens the path's pixel line by a 2 x 2 block, which along a
// slope covers a little more than a band 2 units wide.
Comparison Compare(const LevelModel& level, const MapStyle& style, const Bitmap& map,
                   const Rgba& picture) {
  EXPECT_EQ(picture.Width, map.Width());
  EXPECT_EQ(picture.Height, map.Height());
  Comparison c;
  if (picture.Width != map.Width() || picture.Height != map.Height()) return c;
  const std::int32_t w = map.Width(), h = map.Height();
  const auto edges = StrokePixels(level, style, StrokeMask::Take::OutlinesAndMarkers);
  const auto near_edges = Dilated(edges, w, h, 2);
  const auto near_edges1 = Dilated(edges, w, h, 1);
  const auto near_path = Dilated(StrokePixels(level, style, StrokeMask::Take::Path), w, h, 1);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const std::uint8_t* p = picture.Bytes.data() + 4 * i;
      ++c.Pixels;
      c.NotOpaque += p[3] != 255;
      if (MakeColor(p[0], p[1], p[2]) == map.Pixel(x, y)) continue;
      if (near_edges[i]) {
        ++c.NearEdges;
        c.NearEdges1 += near_edges1[i];
      } else if (near_path[i]) {
        ++c.NearPath;
      } else {
        ++c.Outside;
      }
    }
  return c;
}

// Writes the map as SVG and has rsvg-convert render it at the document's size.
Rgba RenderedSvg(const LevelModel& level, const MapStyle& style, const fs::path& dir) {
  const fs::path svg = dir / "map.svg";
  const fs::path png = dir / "map.png";
  SaveFile(svg, [&](ByteSink& sink) { WriteSvgMap(level, style, sink); });
  fs::remove(png);
  const ProcessResult r = RunProcess(kRsvg, {"-o", png.string(), svg.string()}, dir);
  if (r.ExitCode != 0) throw std::runtime_error("rsvg-convert failed: " + r.Err);
  return DecodePng(png);
}

bool HaveRsvg() { return !kRsvg.empty() && fs::exists(kRsvg); }

struct Scene {
  std::string Name;
  LevelModel Level;
  bool Large = false;  // drawn at the default look only, to keep the test quick
};

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes = {
      {samples::kNestedFile, ReadExample(samples::kNestedFile)},
      {samples::kAcrossFile, ReadExample(samples::kAcrossFile)},
      {samples::kAtsFile, ReadExample(samples::kAtsFile)},
      {samples::kGridFile, ReadExample(samples::kGridFile)},
      {samples::kRide131File, ReadExample(samples::kRide131File)},
      {samples::kAcross120Replay, ReadExample(samples::kAcrossFile, samples::kAcross120Replay)},
      {samples::kRide131Replay, ReadExample(samples::kRide131File, samples::kRide131Replay)},
  };
  LevelModel typical = samples::SyntheticModel(samples::SyntheticSize::Typical);
  ComputeNesting(typical);
  scenes.push_back({"generated typical level", std::move(typical), true});
  return scenes;
}

TEST(SvgRendering, MatchesTheBitmapAwayFromStrokesOnEveryExample) {
  if (!HaveRsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
  struct Look {
    double Scale;
    bool Arrows;
  };
  const std::vector<Look> looks = {{4.8, true}, {1.0, false}, {11.3, true}};
  TempDir dir;
  Comparison total;
  for (const Scene& scene : Scenes()) {
    for (const Look& look : looks) {
      if (scene.Large && look.Scale != 4.8) continue;
      MapStyle style;
      style.Scale = look.Scale;
      style.ArrowApples = look.Arrows;
      const std::string what = scene.Name + " at scale " + std::to_string(look.Scale) +
                               (look.Arrows ? ", arrows" : ", squares");
      const Comparison c = Compare(scene.Level, style, RenderMap(scene.Level, style, 1),
                                   RenderedSvg(scene.Level, style, dir.path()));
      EXPECT_EQ(c.Outside, 0) << what << ": " << c.Text();
      EXPECT_EQ(c.NotOpaque, 0) << what << ": the background covers the map";
      std::cout << what << ": " << c.Text() << "\n";
      total.Add(c);
    }
  }
  std::cout << "all: " << total.Text() << "\n";
  RecordProperty("summary", total.Text());
}

// Along lines of the axes the 2-unit stroke is exactly the bitmap's 2 x 2 blocks, placed by
// the translation of one pixel; only the round end reaches past the last point, which the
// bitmap leaves out.
TEST(SvgRendering, AnAxisPathIsTheBitmapsPathButForItsEnd) {
  if (!HaveRsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
  LevelModel level;
  level.LevelWidth = level.LevelHeight = 40;
  level.ReplayPath = {{5, 5}, {30, 5}, {30, 30}, {10, 30}};
  level.PathHigh = 3;
  MapStyle style;
  style.Scale = 1;
  TempDir dir;
  const Bitmap map = RenderMap(level, style, 1);
  const Rgba picture = RenderedSvg(level, style, dir.path());
  ASSERT_EQ(picture.Width, 41);
  std::vector<std::pair<int, int>> differ;
  int path_pixels = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) {
      const std::uint8_t* p = picture.Bytes.data() +
                              4 * (static_cast<std::size_t>(y) * 41 + static_cast<std::size_t>(x));
      if (MakeColor(p[0], p[1], p[2]) != map.Pixel(x, y)) differ.push_back({x, y});
      path_pixels += map.Pixel(x, y) == style.Colors[kFlower];
    }
  EXPECT_EQ(path_pixels, 2 * (26 + 26 + 21) - 2 * 2)
      << "blocks of the three lines, the corners shared";
  EXPECT_EQ(differ, (std::vector<std::pair<int, int>>{{10, 30}, {10, 31}}));
}

}  // namespace
}  // namespace velmora
