#include "level/read_level_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

// A model as a replay read against a level leaves it: a level and a drawn path.
LevelModel ShownReplay() {
  LevelModel m;
  polygon p;
  p.Vertices = Square(1, 1, 5);
  p.VertexHigh = 3;
  m.Polygons = {p, p};
  m.PolygonHigh = 1;
  m.Objects = {{1, 0, 2, 2}, {4, 0, 3, 3}, {2, 3, 4, 4}};
  m.ObjectHigh = 2;
  m.ReplayPath = {{1, 1}, {2, 2}, {3, 3}};
  m.PathHigh = 2;
  m.LevelWidth = 8;
  m.LevelHeight = 9;
  m.OriginX = -3;
  m.OriginY = 7;
  m.LevelTitle = "Shown";
  return m;
}

// The level of the extent example: X from -10 to 30, Y from 5 to 25, with a square inside.
LevelPlan FramedLevel() {
  LevelPlan plan;
  plan.title = "Framed";
  plan.polygons = {{0, Square(0, 10, 5)}, {0, {{-10, 5}, {30, 5}, {30, 25}, {-10, 25}}}};
  plan.objects = {{2, 12, 1, 0}, {10, 20, 4, 0}};  // a flower at (2, 12) and the start
  return plan;
}

class PolygonLayouts : public ::testing::TestWithParam<LevelKind> {};

TEST_P(PolygonLayouts, ReadMovedToTheOriginAndOrderedByNesting) {
  const LevelKind kind = GetParam();
  OwnedBytes level(LevelBytes(kind, FramedLevel()), "framed.lev");
  LevelModel model = ShownReplay();
  LevelReadTimings timings{-1, -1};
  ASSERT_EQ(ReadLevelFile(level, model, &timings), kind);
  ExpectHighsWithinArrays(model);

  EXPECT_EQ(model.LevelTitle, "Framed");
  EXPECT_EQ(model.LevelWidth, 42);
  EXPECT_EQ(model.LevelHeight, 22);
  EXPECT_EQ(model.OriginX, -11);
  EXPECT_EQ(model.OriginY, 4);
  // The frame contains the square, so it comes first and is sky; the square is ground.
  ASSERT_EQ(model.PolygonHigh, 1);
  EXPECT_EQ(model.Polygons[0].Vertices[0].X, 1);
  EXPECT_EQ(model.Polygons[0].Vertices[0].Y, 1);
  EXPECT_EQ(model.Polygons[0].Nesting, 0);
  EXPECT_EQ(model.Polygons[1].Vertices[0].X, 11);
  EXPECT_EQ(model.Polygons[1].Vertices[0].Y, 6);
  EXPECT_EQ(model.Polygons[1].Nesting, 1);
  ASSERT_EQ(model.ObjectHigh, 1);
  EXPECT_EQ(model.Objects[0].X, 13);
  EXPECT_EQ(model.Objects[0].Y, 8);
  // The start is moved before the extent is taken: (10.85, 19.4) - (-11, 4).
  EXPECT_DOUBLE_EQ(model.Objects[1].X, 21.85);
  EXPECT_DOUBLE_EQ(model.Objects[1].Y, 15.4);

  // The old path is no longer drawn, though its points stay.
  EXPECT_EQ(model.PathHigh, -1);
  EXPECT_EQ(model.ReplayPath.size(), 3u);

  EXPECT_GE(timings.read_ms, 0);
  EXPECT_GE(timings.nesting_ms, 0);
  EXPECT_TRUE(std::isfinite(timings.read_ms + timings.nesting_ms));
  // A whole file: no read came up short.
  EXPECT_EQ(level.FirstShortRead(), -1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PolygonLayouts,
                         ::testing::Values(LevelKind::Pot06, LevelKind::Ats, LevelKind::Pot14),
                         [](const auto& param_info) {
                           return std::to_string(static_cast<int>(param_info.param));
                         });

TEST(ReadLevelFile, GridIsNeitherMovedNorNested) {
  GridPlan plan;
  plan.Solid(0, 0).Solid(100, 100);
  plan.objects = {{2, 28, -20}};
  plan.start_x = 96;
  plan.start_y = 48;
  OwnedBytes level(GridBytes(plan), "grid.lev");
  LevelModel model = ShownReplay();
  LevelReadTimings timings{-1, -1};
  ASSERT_EQ(ReadLevelFile(level, model, &timings), LevelKind::Grid);
  ExpectHighsWithinArrays(model);

  EXPECT_EQ(model.OriginX, 0);
  EXPECT_EQ(model.OriginY, 0);
  EXPECT_EQ(model.LevelWidth, 505 / 6.0);
  EXPECT_EQ(model.LevelTitle, "");
  ASSERT_EQ(model.PolygonHigh, 2);
  EXPECT_EQ(model.Polygons[0].Nesting, 0);
  EXPECT_EQ(model.Polygons[1].Vertices[0].X, 0);
  EXPECT_EQ(model.Polygons[1].Nesting, 1);
  EXPECT_EQ(model.Polygons[2].Vertices[0].X, 500 / 6.0);
  EXPECT_EQ(model.Polygons[2].Nesting, 1);
  ASSERT_EQ(model.ObjectHigh, 1);
  EXPECT_EQ(model.Objects[0].X, 1.0);
  EXPECT_EQ(model.Objects[1].X, 2.0);
  EXPECT_EQ(model.PathHigh, -1);
  EXPECT_EQ(timings.nesting_ms, 0);
  EXPECT_GE(timings.read_ms, 0);
}

TEST(ReadLevelFile, NotRecognisedLeavesTheModelExactlyAsItWas) {
  Bytes short_pot14;
  short_pot14.Text("POT14").PadTo(961);
  const std::string cases[] = {"", "POT1", short_pot14.str(), "pot14" + short_pot14.str()};
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    OwnedBytes level(bytes);
    LevelModel model = ShownReplay();
    EXPECT_EQ(ReadLevelFile(level, model), LevelKind::NotRecognised);
    ExpectSameModel(model, ShownReplay());
  }
}

TEST(ReadLevelFile, ErrorsNameTheSourceAndLeaveThePathShown) {
  struct Case {
    const char* name;
    LevelKind kind;
    LevelPlan plan;
    ErrorKind expected;
  };
  LevelPlan no_polygons;
  no_polygons.objects = {{1, 1, 1, 0}};
  LevelPlan empty_first = FramedLevel();
  empty_first.polygons.insert(empty_first.polygons.begin(), PolygonPlan{0, {}});
  LevelPlan all_skipped;
  all_skipped.polygons = {{1, Square(0, 0, 1)}, {1, Square(1, 1, 1)}};
  LevelPlan too_many = FramedLevel();
  too_many.object_count = 1e6;
  LevelPlan not_a_number = FramedLevel();
  not_a_number.objects.push_back({std::nan(""), 0, 2, 0});
  const Case cases[] = {
      {"NoPolygons", LevelKind::Pot14, no_polygons, ErrorKind::Range},
      {"FirstPolygonWithoutVertices", LevelKind::Pot06, empty_first, ErrorKind::Range},
      {"EveryPolygonSkipped", LevelKind::Ats, all_skipped, ErrorKind::Range},
      {"MoreObjectsThanBytes", LevelKind::Pot14, too_many, ErrorKind::CountBeyondFile},
      {"CoordinateNotANumber", LevelKind::Pot06, not_a_number, ErrorKind::InvalidOp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedBytes level(LevelBytes(c.kind, c.plan), "bad.lev");
    LevelModel model = ShownReplay();
    std::optional<Error> error;
    try {
      ReadLevelFile(level, model);
    } catch (const Error& e) {
      error = e;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.expected);
    EXPECT_EQ(error->detail().File, "bad.lev");
    ExpectHighsWithinArrays(model);
    // The read did not complete: the path drawn before is still shown.
    EXPECT_EQ(model.PathHigh, 2);
  }
}

// The error that ends the read of the bytes.
Error ErrorReading(const std::string& bytes, const char* name) {
  OwnedBytes level(bytes, name);
  LevelModel model;
  try {
    ReadLevelFile(level, model);
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return Error(ErrorKind::Range, "none");
}

TEST(ReadLevelFile, AnErrorWhileReadingSaysWhereReadingStood) {
  // A "POT14" level whose third polygon has a negative vertex count: the error comes right
  // after that count is read, and it names the count.
  LevelPlan plan = FramedLevel();
  plan.polygons.push_back({0, {}, -4});
  // The polygons from 138 on, each a flag, a count and 4 vertices; then the third's flag.
  constexpr std::int64_t kThirdCount = 138 + 2 * (8 + 4 * 16) + 4;
  const Error e = ErrorReading(LevelBytes(LevelKind::Pot14, plan), "negative.lev");
  EXPECT_EQ(e.kind(), ErrorKind::Range);
  EXPECT_EQ(e.detail().Count, "vertex count");
  EXPECT_EQ(e.detail().CountValue, -4);
  EXPECT_EQ(e.detail().CountOffset, kThirdCount);
  EXPECT_EQ(e.detail().Offset, kThirdCount + 4);
  EXPECT_EQ(e.detail().File, "negative.lev");
}

TEST(ReadLevelFile, ErrorsAfterTheReadNameTheSourceButNoOffset) {
  LevelPlan no_polygons;
  no_polygons.objects = {{1, 1, 1, 0}};
  const Error e = ErrorReading(LevelBytes(LevelKind::Pot14, no_polygons), "empty.lev");
  EXPECT_EQ(e.kind(), ErrorKind::Range);
  EXPECT_EQ(e.detail().Offset, -1);
  EXPECT_EQ(e.detail().File, "empty.lev");
}

// The framework's error keeps its text; its detail says what it met and where that is stored.
TEST(ReadLevelFile, AFrameworkErrorNamesWhatItMet) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  struct Case {
    const char* name;
    LevelKind kind;
    LevelPlan plan;
    ErrorKind cause;
    ErrorMet met;
    std::int64_t polygon, index, offset;
    bool real_is_nan;
  };
  // "POT14": polygons from 138, each 8 bytes and 16 a vertex, so the second's vertices from 218.
  LevelPlan vertex_y = FramedLevel();
  vertex_y.polygons[1].vertices[2].Y = nan;
  // "@@^!@": a skipped polygon first (146 to 218), then the first kept one's vertices from 226.
  LevelPlan after_skipped = FramedLevel();
  after_skipped.polygons.insert(after_skipped.polygons.begin(), PolygonPlan{1, Square(0, 0, 1)});
  after_skipped.polygons[1].vertices[0].X = -inf;
  // "POT06": polygons from 108, 68 bytes each, the object count at 244, objects of 20 bytes.
  LevelPlan object_y = FramedLevel();
  object_y.objects[1].y = nan;
  LevelPlan no_polygons;
  no_polygons.objects = {{1, 1, 1, 0}};
  LevelPlan empty_first = FramedLevel();
  empty_first.polygons.insert(empty_first.polygons.begin(), PolygonPlan{0, {}});
  LevelPlan polygons_nan = FramedLevel();
  polygons_nan.polygon_count = nan;
  LevelPlan objects_huge = FramedLevel();
  objects_huge.object_count = 1e300;
  LevelPlan too_wide = FramedLevel();
  too_wide.polygons[1].vertices[0].X = -1.7e308;
  too_wide.polygons[1].vertices[1].X = 1.7e308;
  const Case cases[] = {
      {"VertexY", LevelKind::Pot14, vertex_y, ErrorKind::InvalidOp, ErrorMet::Vertex, 1, 2,
       218 + 2 * 16 + 8, true},
      {"VertexAfterASkippedPolygon", LevelKind::Ats, after_skipped, ErrorKind::InvalidOp,
       ErrorMet::Vertex, 0, 0, 226, false},
      {"ObjectY", LevelKind::Pot06, object_y, ErrorKind::InvalidOp, ErrorMet::Object, -1, 1,
       252 + 20 + 8, true},
      {"NoPolygon", LevelKind::Pot14, no_polygons, ErrorKind::Range, ErrorMet::NoPolygon, -1, -1,
       -1, false},
      {"FirstPolygonEmpty", LevelKind::Pot06, empty_first, ErrorKind::Range,
       ErrorMet::NoFirstVertex, -1, -1, -1, false},
      {"PolygonCountNaN", LevelKind::Pot14, polygons_nan, ErrorKind::InvalidOp,
       ErrorMet::CountValue, -1, -1, 130, true},
      {"ObjectCountBeyond64Bits", LevelKind::Pot14, objects_huge, ErrorKind::InvalidOp,
       ErrorMet::CountValue, -1, -1, 282, false},
      {"TooWide", LevelKind::Pot06, too_wide, ErrorKind::InvalidOp, ErrorMet::LevelTooWide, -1, -1,
       -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Error e = ErrorReading(LevelBytes(c.kind, c.plan), "bad.lev");
    const ErrorDetail& d = e.detail();
    EXPECT_EQ(e.kind(), c.cause);
    EXPECT_STREQ(e.what(), c.cause == ErrorKind::Range ? kRangeErrorText : kInvalidOpText);
    EXPECT_EQ(d.File, "bad.lev");
    EXPECT_EQ(d.Met.What, c.met);
    EXPECT_EQ(d.Met.Polygon, c.polygon);
    EXPECT_EQ(d.Met.Index, c.index);
    EXPECT_EQ(std::isnan(d.Met.Real), c.real_is_nan);
    if (c.met == ErrorMet::CountValue) {
      EXPECT_EQ(d.CountOffset, c.offset);
      EXPECT_EQ(d.Count, c.plan.object_count ? "object count" : "polygon count");
    } else {
      EXPECT_EQ(d.Offset, c.offset);
    }
  }
}

}  // namespace
}  // namespace velmora
