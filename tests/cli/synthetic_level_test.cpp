// The synthetic levels the benchmarks use: their counts, their structure as the level reader
// and the nesting test see it, and their stability from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "examples/synthetic_level.h"
#include "level/nesting.h"
#include "level/read_level_file.h"
#include "platform/byte_source.h"
#include "render/map_renderer.h"

namespace velmora {
namespace {

using samples::SyntheticSize;

// How many polygons contain the point, by the nesting step's own containment test: the point
// goes in as the first vertex of an extra polygon.
int Depth(LevelModel& model, double x, double y) {
  polygon probe;
  probe.Vertices = {{x, y}};
  probe.VertexHigh = 0;
  const std::int32_t high = model.PolygonHigh;
  model.Polygons.resize(static_cast<std::size_t>(high) + 1);
  model.Polygons.push_back(probe);
  model.PolygonHigh = high + 1;
  int depth = 0;
  for (std::int32_t j = 0; j <= high; ++j) depth += PointInPolygon(model, high + 1, j);
  model.Polygons.pop_back();
  model.PolygonHigh = high;
  return depth;
}

TEST(SyntheticLevel, HoldsExactlyItsCountsAsTheReaderSeesThem) {
  for (const SyntheticSize size :
       {SyntheticSize::Small, SyntheticSize::Typical, SyntheticSize::Big}) {
    const samples::SyntheticShape shape = samples::ShapeFor(size);
    SCOPED_TRACE(shape.Polygons);
    OwnedBytes level(samples::SyntheticPot14(size));
    LevelModel read;
    ASSERT_EQ(ReadLevelFile(level, read), LevelKind::Pot14);
    EXPECT_EQ(read.PolygonHigh, shape.Polygons - 1);
    EXPECT_EQ(read.ObjectHigh, shape.Objects - 1);
    std::int64_t vertices = 0;
    for (std::int32_t i = 0; i <= read.PolygonHigh; ++i)
      vertices += read.Polygons[i].VertexHigh + 1;
    EXPECT_EQ(vertices, shape.Vertices);
    // The outer polygon spans the level, so the extent is the shape's plus the margins.
    EXPECT_DOUBLE_EQ(read.LevelWidth, shape.Width + 2);
    EXPECT_DOUBLE_EQ(read.LevelHeight, shape.Height + 2);

    // The in-memory model is the read one before its nesting step.
    const LevelModel model = samples::SyntheticModel(size);
    EXPECT_DOUBLE_EQ(model.LevelWidth, read.LevelWidth);
    EXPECT_DOUBLE_EQ(model.OriginX, read.OriginX);
    EXPECT_DOUBLE_EQ(model.OriginY, read.OriginY);
    EXPECT_EQ(model.PolygonHigh, read.PolygonHigh);
    EXPECT_EQ(model.ObjectHigh, read.ObjectHigh);
    EXPECT_EQ(model.PathHigh, -1);
  }
  // The small level stands for the most of real packs, whose maps are under 0.3 Mpx.
  const LevelModel small = samples::SyntheticModel(SyntheticSize::Small);
  EXPECT_LT(std::int64_t{MapWidth(small, 4.8)} * MapHeight(small, 4.8), 300'000);
}

TEST(SyntheticLevel, NestsIslandsHolesAndRocksWithEveryObjectInTheSky) {
  for (const SyntheticSize size : {SyntheticSize::Small, SyntheticSize::Typical}) {
    SCOPED_TRACE(static_cast<int>(size));
    LevelModel model = samples::SyntheticModel(size);
    std::map<int, int> depths;
    for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) {
      int d = 0;
      for (std::int32_t j = 0; j <= model.PolygonHigh; ++j)
        d += i != j && PointInPolygon(model, i, j);
      ++depths[d];
    }
    EXPECT_EQ(depths[0], 1);  // the one outer polygon
    EXPECT_GT(depths[1], 0);
    EXPECT_GT(depths[2], 0);
    EXPECT_GT(depths[3], 0);
    EXPECT_EQ(depths.rbegin()->first, 3);

    std::set<std::int32_t> kinds, gravities;
    for (std::int32_t i = 0; i <= model.ObjectHigh; ++i) {
      const LevelObject& o = model.Objects[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(Depth(model, o.X, o.Y) % 2, 1);  // inside a sky polygon, outside any ground
      kinds.insert(o.Kind);
      if (o.Kind == 2) gravities.insert(o.Gravity);
    }
    EXPECT_EQ(kinds, (std::set<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(gravities, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(std::count_if(model.Objects.begin(), model.Objects.end(),
                            [](const LevelObject& o) { return o.Kind == 4; }),
              1);
  }
}

TEST(SyntheticLevel, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  const std::string a = samples::SyntheticPot14(SyntheticSize::Typical, 7);
  EXPECT_EQ(samples::SyntheticPot14(SyntheticSize::Typical, 7), a);
  EXPECT_NE(samples::SyntheticPot14(SyntheticSize::Typical, 8), a);
}

}  // namespace
}  // namespace velmora
