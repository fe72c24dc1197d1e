/*
 * Checks how ComputeExtentAndOrigin derives a level's size and origin from its polygons and
 * objects, and how it shifts their coordinates. Each test builds a model with Polygon and Level,
 * passes it to Compute, which turns a thrown Error into a value, and then inspects the model that
 * was changed in place. The expected box is the span of the counted points plus one unit on each
 * side, and each counted point moves by minus the origin. The last test covers input that ends in
 * an error.
 */
#include "extent.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/errors.h"

namespace velmora {
namespace {

polygon Polygon(std::vector<Vertex> vertices) {
  polygon p;
  // The size is taken before the move, since the vector's contents can't be relied on afterwards.
  // No vertices give -1, the High value of an empty array.
  p.VertexHigh = static_cast<std::int32_t>(vertices.size()) - 1;
  p.Vertices = std::move(vertices);
  return p;
}

LevelModel Level(std::vector<polygon> polygons, std::vector<LevelObject> objects) {
  LevelModel m;
  m.PolygonHigh = static_cast<std::int32_t>(polygons.size()) - 1;
  m.Polygons = std::move(polygons);
  m.ObjectHigh = static_cast<std::int32_t>(objects.size()) - 1;
  m.Objects = std::move(objects);
  return m;
}

// Success comes back as an empty optional, so one comparison covers both outcomes. An exception
// that is not an Error passes through and fails the test.
std::optional<ErrorKind> Compute(LevelModel& model) {
  try {
    ComputeExtentAndOrigin(model);
  } catch (const Error& e) {
    return e.kind();
  }
  return std::nullopt;
}

TEST(Extent, BoxWidenedByOneUnitStartsAtTheOrigin) {
  LevelModel m = Level(
      {Polygon({{-10, 5}, {30, 5}, {30, 25}, {-10, 25}}), Polygon({{0, 10}, {5, 20}, {-5, 15}})},
      {{1, 0, 0, 12}, {4, 0, 29, 24}});
  // X spans -10 to 30 and Y 5 to 25, so the width is 40 + 2 and the height 20 + 2, with the origin
  // one unit before the minimum.
  ASSERT_EQ(Compute(m), std::nullopt);
  EXPECT_EQ(m.LevelWidth, 42);
  EXPECT_EQ(m.LevelHeight, 22);
  EXPECT_EQ(m.OriginX, -11);
  EXPECT_EQ(m.OriginY, 4);
  const Vertex moved[] = {{1, 1}, {41, 1}, {41, 21}, {1, 21}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.Polygons[0].Vertices[k].X, moved[k].X);
    EXPECT_EQ(m.Polygons[0].Vertices[k].Y, moved[k].Y);
  }
  // Moving subtracts the origin: (-5, 15) becomes (-5 + 11, 15 - 4) = (6, 11).
  EXPECT_EQ(m.Polygons[1].Vertices[2].X, 6);
  EXPECT_EQ(m.Polygons[1].Vertices[2].Y, 11);
  EXPECT_EQ(m.Objects[0].X, 11);
  EXPECT_EQ(m.Objects[0].Y, 8);
  EXPECT_EQ(m.Objects[1].X, 40);
  EXPECT_EQ(m.Objects[1].Y, 20);
}

TEST(Extent, ObjectsWidenTheBox) {
  struct Case {
    const char* name;
    LevelObject object;
    double width, height, origin_x, origin_y;
  };
  // The polygon spans (0, 0) to (10, 10).
  const Case cases[] = {
      {"Inside", {1, 0, 5, 5}, 12, 12, -1, -1},       {"Right", {2, 0, 50, 5}, 52, 12, -1, -1},
      {"Left", {3, 0, -20, 5}, 32, 12, -21, -1},      {"Below", {1, 0, 5, 15}, 12, 17, -1, -1},
      {"Above", {4, 0, 5, -3.5}, 12, 15.5, -1, -4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelModel m = Level({Polygon(Square(0, 0, 10))}, {c.object});
    // For "Above", Y runs from -3.5 to 10, which gives 13.5 + 2 = 15.5 and an origin of -3.5 - 1 =
    // -4.5.
    ASSERT_EQ(Compute(m), std::nullopt);
    EXPECT_EQ(m.LevelWidth, c.width);
    EXPECT_EQ(m.LevelHeight, c.height);
    EXPECT_EQ(m.OriginX, c.origin_x);
    EXPECT_EQ(m.OriginY, c.origin_y);
    EXPECT_EQ(m.Objects[0].X, c.object.X - c.origin_x);
    EXPECT_EQ(m.Objects[0].Y, c.object.Y - c.origin_y);
  }
}

TEST(Extent, OnlyTheHighValuesCount) {
  // Elements beyond the High values are not part of the level.
  LevelModel m = Level({Polygon({{0, 0}, {10, 0}, {10, 5}, {0, 30}}), Polygon(Square(100, 100, 1))},
                       {{1, 0, 5, 5}, {1, 0, -50, -50}});
  // Level set both High values to 1; lowering them hides the second polygon and object while the
  // elements stay in the arrays.
  m.PolygonHigh = 0;
  m.ObjectHigh = 0;
  m.Polygons[0].VertexHigh = 2;  // (0, 30) is left out: Y spans 0 to 5
  ASSERT_EQ(Compute(m), std::nullopt);
  EXPECT_EQ(m.LevelWidth, 12);
  EXPECT_EQ(m.LevelHeight, 7);
  // What lies beyond the High values is neither counted nor moved.
  EXPECT_EQ(m.Polygons[0].Vertices[3].Y, 30);
  EXPECT_EQ(m.Polygons[1].Vertices[0].X, 100);
  EXPECT_EQ(m.Objects[1].X, -50);
}

TEST(Extent, SumsAreFormedInExtendedPrecision) {
  // 2^53 - (-1) + 2 is 2^53 + 3 exactly, which rounds once to 2^53 + 4 (halves to even);
  // in double arithmetic 2^53 + 1 would already round to 2^53 and give 2^53 + 2.
  const double big = 9007199254740992.0;
  LevelModel m = Level({Polygon({{-1, 0}, {big, 0}, {0, 1}})}, {});
  ASSERT_EQ(Compute(m), std::nullopt);
  EXPECT_EQ(m.LevelWidth, 9007199254740996.0);
  EXPECT_EQ(m.OriginX, -2);
  // Subtracting the origin -2 from 2^53 gives 2^53 + 2, which a double holds exactly.
  EXPECT_EQ(m.Polygons[0].Vertices[1].X, big + 2);
}

TEST(Extent, Errors) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Vertices at -huge and huge are each finite, yet their distance is twice the largest double and
  // does not fit one.
  const double huge = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    LevelModel model;
    ErrorKind expected;
  };
  Case cases[] = {
      {"NoPolygons", Level({}, {{1, 0, 1, 1}}), ErrorKind::Range},
      {"FirstPolygonWithoutVertices", Level({Polygon({}), Polygon(Square(0, 0, 1))}, {}),
       ErrorKind::Range},
      {"NaNFirstVertex", Level({Polygon({{nan, 0}, {1, 1}})}, {}), ErrorKind::InvalidOp},
      {"NaNLaterVertex", Level({Polygon(Square(0, 0, 1)), Polygon({{1, nan}})}, {}),
       ErrorKind::InvalidOp},
      {"InfiniteVertex", Level({Polygon({{0, 0}, {inf, 1}})}, {}), ErrorKind::InvalidOp},
      {"MinusInfiniteVertex", Level({Polygon({{0, 0}, {1, -inf}})}, {}), ErrorKind::InvalidOp},
      {"NaNObject", Level({Polygon(Square(0, 0, 1))}, {{1, 0, nan, 0}}), ErrorKind::InvalidOp},
      {"InfiniteObject", Level({Polygon(Square(0, 0, 1))}, {{1, 0, 0, inf}}), ErrorKind::InvalidOp},
      {"SpanTooWideForADouble", Level({Polygon({{-huge, 0}, {huge, 0}})}, {}),
       ErrorKind::InvalidOp},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.model.LevelWidth = 7;
    c.model.OriginX = 3;
    const LevelModel before = c.model;
    EXPECT_EQ(Compute(c.model), c.expected);
    // Nothing is changed before the error.
    EXPECT_EQ(c.model.LevelWidth, 7);
    EXPECT_EQ(c.model.OriginX, 3);
    // Two cases have no first vertex to compare: the model without polygons and the first polygon
    // without vertices. Y is compared because X is NaN in "NaNFirstVertex", and NaN is unequal
    // even to itself.
    if (c.model.PolygonHigh >= 0 && c.model.Polygons[0].VertexHigh >= 0) {
      EXPECT_EQ(c.model.Polygons[0].Vertices[0].Y, before.Polygons[0].Vertices[0].Y);
    }
  }
}

}  // namespace
}  // namespace velmora
