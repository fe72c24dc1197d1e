// A map recorded once and painted a band of rows at a time: every band holds exactly the rows of
// the whole map's bitmap (as 3-byte pixels, or as indices of its colours), whatever the band's
// height and wherever it starts, with one painter reused from map to map; a PNG made from the bands
// is the file made from the bitmap; the recording refuses a level as the renderer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "example_model.h"
#include "examples/bundled_examples.h"
#include "examples/synthetic_level.h"
#include "formats/png_encoder.h"
#include "map_test_helpers.h"
#include "platform/byte_sink.h"
#include "render/map_bands.h"
#include "render/map_renderer.h"

namespace velmora {
namespace {

struct Scene {
  std::string Name;
  LevelModel Level;
  MapStyle Style;
};

using test::Poly;

// What bands cut across: a polygon reaching far outside the map on every side, a replay path
// that jumps up and down the whole map with its 2-pixel pen, and markers and arrows on the edges.
LevelModel EdgeScene() {
  LevelModel m;
  m.LevelWidth = 40;
  m.LevelHeight = 25;
  m.Polygons.push_back(Poly({{-30, -50}, {70, 3}, {20, 80}, {-5, 12}}, 0));
  m.Polygons.push_back(Poly({{5, 5}, {35, 5}, {35, 20}, {5, 20}}, 1));
  m.Polygons.push_back(Poly({{10, 8}, {12, 8}}, 2));  // two points: a segment
  m.PolygonHigh = 2;
  for (int i = 0; i < 40; ++i)
    m.ReplayPath.push_back({static_cast<float>(i), static_cast<float>(i % 2 == 0 ? -3 : 28)});
  m.PathHigh = 39;
  int kind = 1;
  for (const auto& [x, y] :
       {std::pair{0.0, 0.0}, {40.0, 25.0}, {0.0, 25.0}, {40.0, 0.0}, {20.0, 12.5}, {39.9, 0.2}}) {
    for (int gravity = 0; gravity <= 4; ++gravity)
      m.Objects.push_back(test::Obj(kind, gravity, x, y));
    kind = kind % 4 + 1;
  }
  m.ObjectHigh = static_cast<std::int32_t>(m.Objects.size()) - 1;
  return m;
}

// A colour the drawing paints with where no pixel shows it: a killer's marker far outside the
// map, and a polygon covered by a later one.
LevelModel HiddenColorScene() {
  LevelModel m;
  m.LevelWidth = 20;
  m.LevelHeight = 10;
  m.Polygons.push_back(Poly({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, 0));
  m.Polygons.push_back(Poly({{1, 1}, {7, 1}, {7, 7}, {1, 7}}, 1));
  m.PolygonHigh = 1;
  m.Objects.push_back(test::Obj(1, 0, 10, 5));
  m.Objects.push_back(test::Obj(3, 0, -100, -100));
  m.ObjectHigh = 1;
  return m;
}

std::vector<Scene> Scenes() {
  MapStyle plain;
  MapStyle lgr;
  lgr.Colors = samples::ExampleLgrColors();
  lgr.ArrowApples = true;
  lgr.Scale = 1.3;
  MapStyle large;
  large.Scale = 9.7;
  large.ArrowApples = true;
  std::vector<Scene> scenes;
  const std::pair<const char*, const char*> examples[] = {
      {samples::kNestedFile, nullptr},
      {samples::kAtsFile, nullptr},
      {samples::kGridFile, nullptr},
      {samples::kAcrossFile, samples::kAcross120Replay},
      {samples::kRide131File, samples::kRide131Replay},
  };
  for (const auto& [level, replay] : examples)
    for (const MapStyle& style : {plain, lgr})
      scenes.push_back({std::string(level) + (replay ? std::string(" + ") + replay : "") + " at " +
                            std::to_string(style.Scale),
                        ReadExampleModel(VELMORA_EXAMPLES_DIR, level, replay), style});
  scenes.push_back({"edges at 4.8", EdgeScene(), plain});
  scenes.push_back({"edges at 9.7", EdgeScene(), large});
  scenes.push_back({"hidden colours", HiddenColorScene(), plain});
  scenes.push_back(
      {"synthetic typical", samples::SyntheticModel(samples::SyntheticSize::Typical), plain});
  return scenes;
}

TEST(MapBands, EveryBandHoldsTheRowsOfTheWholeMapAtAnyHeightWithOnePainterForAll) {
  MapBands bands;
  MapBandPainter painter;  // one for every map, as an encoder's thread keeps it
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.Name);
    const Bitmap whole = RenderMap(scene.Level, scene.Style, 1);
    bands.Record(scene.Level, scene.Style);
    ASSERT_TRUE(bands.Bandable());
    ASSERT_EQ(bands.Width(), whole.Width());
    ASSERT_EQ(bands.Height(), whole.Height());
    for (const std::int32_t rows : {1, 2, 3, 7, 64, whole.Height()}) {
      SCOPED_TRACE(rows);
      int differing = 0;
      for (std::int32_t first = 0; first < whole.Height(); first += rows) {
        const std::int32_t end = std::min(first + rows, whole.Height());
        painter.Paint(bands, first, end);
        ASSERT_EQ(painter.Band().Height(), end - first);
        for (std::int32_t y = first; y < end; ++y)
          differing +=
              std::memcmp(painter.Band().Row(y - first), whole.Row(y), whole.Stride()) != 0;
      }
      EXPECT_EQ(differing, 0) << "rows differ from the whole map's";
    }
    // With one byte a pixel, each the number given for its colour (here the colours' positions
    // backwards, from 200 down).
    const std::vector<Color>& colors = bands.Colors();
    std::vector<std::uint8_t> numbers(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) numbers[i] = static_cast<std::uint8_t>(200 - i);
    for (const std::int32_t rows : {1, 7, whole.Height()}) {
      SCOPED_TRACE(std::to_string(rows) + " rows of indices");
      int differing = 0;
      for (std::int32_t first = 0; first < whole.Height(); first += rows) {
        const std::int32_t end = std::min(first + rows, whole.Height());
        painter.Paint(bands, first, end, numbers.data());
        for (std::int32_t y = first; y < end; ++y) {
          const std::uint8_t* row = painter.Band().Row(y - first);
          for (std::int32_t x = 0; x < whole.Width(); ++x) {
            const std::size_t i = 200u - row[x];
            differing += row[x] > 200 || i >= colors.size() || colors[i] != whole.Pixel(x, y);
          }
        }
      }
      EXPECT_EQ(differing, 0) << "pixels whose number is not their colour's";
    }
  }
}

TEST(MapBands, APngFromTheBandsIsTheFileFromTheBitmapWithAnyStripsAndThreads) {
  MapBands bands;
  const std::vector<Scene> scenes = Scenes();
  for (const PngOptions& options : {PngOptions{}, PngOptions{.Threads = 3, .StripRows = 7},
                                    PngOptions{.Threads = 2, .StripRows = 5, .SegmentRows = 2}}) {
    PngEncoder from_bitmap(options);
    PngEncoder from_bands(options);
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(scene.Name + ", strips of " + std::to_string(options.StripRows));
      MemorySink want;
      from_bitmap.Encode(RenderMap(scene.Level, scene.Style, 1), want);
      bands.Record(scene.Level, scene.Style);
      MemorySink got;
      from_bands.Encode(bands, got);
      EXPECT_TRUE(got.Bytes() == want.Bytes());
    }
  }
}

// Bands pack eight pixels at a time, then pairs, then an odd last one: every width up to a few
// words, each row a mix of long runs and single pixels.
TEST(MapBands, APngFromTheBandsIsTheFileFromTheBitmapAtEveryNarrowWidth) {
  MapBands bands;
  PngEncoder from_bitmap;
  PngEncoder from_bands;
  for (int width = 1; width <= 41; ++width) {
    SCOPED_TRACE(width);
    LevelModel level = EdgeScene();
    level.LevelWidth = width;
    MemorySink want;
    from_bitmap.Encode(RenderMap(level, MapStyle{}, 1), want);
    bands.Record(level, MapStyle{});
    MemorySink got;
    from_bands.Encode(bands, got);
    EXPECT_TRUE(got.Bytes() == want.Bytes());
  }
}

TEST(MapBands, ItsColoursAreAllTheDrawingPaintsWithAndThePngsPaletteOnlyThoseShown) {
  const MapStyle style;
  MapBands bands;
  bands.Record(HiddenColorScene(), style);
  const std::vector<Color> painted = bands.Colors();
  for (const int slot : {kGround, kSky, kFlower, kKiller})
    EXPECT_NE(std::find(painted.begin(), painted.end(), style.Colors[slot]), painted.end()) << slot;
  EXPECT_EQ(painted.size(), 4u);
  // The killer's colour and the covered polygon's sky are painted but shown nowhere: the
  // palette holds what the pixels hold, as from the bitmap.
  PngEncoder encoder;
  MemorySink sink;
  encoder.Encode(bands, sink);
  EXPECT_EQ(encoder.Palette(), (std::vector<Color>{style.Colors[kGround], style.Colors[kFlower]}));
}

TEST(MapBands, ARecordingRefusesALevelAsTheRendererDoes) {
  LevelModel bad_nesting = EdgeScene();
  bad_nesting.Polygons[1].Nesting = 9;
  LevelModel bad_kind = EdgeScene();
  bad_kind.Objects[3].Kind = 7;
  LevelModel past_the_array = EdgeScene();
  past_the_array.ObjectHigh += 1;
  LevelModel too_wide = EdgeScene();
  too_wide.LevelWidth = 1e12;
  const MapStyle style;
  for (const LevelModel* level : {&bad_nesting, &bad_kind, &past_the_array, &too_wide}) {
    MapBands bands;
    EXPECT_EQ(test::KindOf([&] { bands.Record(*level, style); }),
              test::KindOf([&] { RenderMap(*level, style, 1); }));
  }
  // A bitmap the file's size fields cannot describe is refused before any drawing.
  LevelModel huge = EdgeScene();
  huge.LevelWidth = 60000;
  huge.LevelHeight = 60000;
  MapBands bands;
  EXPECT_EQ(test::KindOf([&] { bands.Record(huge, style); }), ErrorKind::Bitmap);
}

TEST(MapBands, ACoordinateTooNearTheLowestForABandsShiftIsNotBandedAndThePngRefusesIt) {
  LevelModel far = EdgeScene();
  // round(y * 4.8) just above -2^31: a band below row 0 would shift it past the 32-bit range.
  far.Polygons[0].Vertices[0].Y = (std::numeric_limits<std::int32_t>::min() + 2.0) / 4.8;
  MapBands bands;
  bands.Record(far, MapStyle{});
  EXPECT_FALSE(bands.Bandable());
  MemorySink sink;
  EXPECT_THROW(PngEncoder().Encode(bands, sink), std::invalid_argument);
  EXPECT_TRUE(sink.Bytes().empty());
  // The same level nearer in is banded.
  far.Polygons[0].Vertices[0].Y = -1e6;
  bands.Record(far, MapStyle{});
  EXPECT_TRUE(bands.Bandable());
}

}  // namespace
}  // namespace velmora
