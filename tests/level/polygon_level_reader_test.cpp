#include "polygon_level_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/deadline.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

constexpr LevelKind kPolygonKinds[] = {LevelKind::Pot06, LevelKind::Ats, LevelKind::Pot14};
constexpr LevelKind kFlaggedKinds[] = {LevelKind::Ats, LevelKind::Pot14};

std::string KindName(LevelKind kind) {
  switch (kind) {
    case LevelKind::Pot06: return "Pot06";
    case LevelKind::Ats: return "Ats";
    case LevelKind::Pot14: return "Pot14";
    default: return "Other";
  }
}

// A model as an earlier read left it, bigger than what the tests read into it.
LevelModel PreviousLevel() {
  LevelModel m;
  for (int i = 0; i < 5; ++i) {
    polygon p;
    p.Vertices = Square(i, i, 1);
    p.VertexHigh = 3;
    p.Nesting = i % 2;
    m.Polygons.push_back(p);
    m.Objects.push_back({2, 3, 1.0 + i, 2.0 + i});
  }
  m.PolygonHigh = 4;
  m.ObjectHigh = 4;
  m.LevelTitle = "Old";
  return m;
}

// Reads the bytes as a level of the kind; gives the error if one ended the read.
std::optional<Error> ErrorOf(LevelKind kind, const std::string& bytes, LevelModel& model) {
  auto file = SourceOf(bytes);
  try {
    ReadPolygonLevel(*file, kind, model);
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

std::optional<ErrorKind> Read(LevelKind kind, const std::string& bytes, LevelModel& model) {
  const auto error = ErrorOf(kind, bytes, model);
  if (!error) return std::nullopt;
  return error->kind();
}

void ExpectVertices(const polygon& p, const std::vector<Vertex>& expected) {
  ASSERT_EQ(p.VertexHigh, static_cast<std::int32_t>(expected.size()) - 1);
  ASSERT_EQ(p.Vertices.size(), expected.size());
  EXPECT_EQ(p.Nesting, 0);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(p.Vertices[k].X, expected[k].X) << "vertex " << k;
    EXPECT_EQ(p.Vertices[k].Y, expected[k].Y) << "vertex " << k;
  }
}

class EachLayout : public ::testing::TestWithParam<LevelKind> {};
class FlaggedLayout : public ::testing::TestWithParam<LevelKind> {};

TEST_P(EachLayout, ReadsTitlePolygonsAndObjectsAsStored) {
  const LevelKind kind = GetParam();
  const bool gravity = kind != LevelKind::Pot06;
  const std::vector<Vertex> outer = {{-10, 5}, {30, 5}, {30, 25}, {-10, 25}};
  const std::vector<Vertex> triangle = {{0.5, 7.25}, {3, 8}, {1e-3, 9.75}};
  LevelPlan plan;
  plan.title = "Hill";
  plan.polygons = {{0, outer}, {2, triangle}};
  plan.objects = {{1, 2, 1, 0}, {3.5, 4.5, 2, 3}, {5, 6, 3, 1},   {10, 20, 4, 0},
                  {7, 8, 5, 4}, {9, 10, 6, 2},    {11, 12, -1, 7}};

  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
  ExpectHighsWithinArrays(model);

  EXPECT_EQ(model.LevelTitle, "Hill");
  ASSERT_EQ(model.PolygonHigh, 1);
  ASSERT_EQ(model.Polygons.size(), 2u);
  ExpectVertices(model.Polygons[0], outer);
  ExpectVertices(model.Polygons[1], triangle);

  ASSERT_EQ(model.ObjectHigh, 6);
  ASSERT_EQ(model.Objects.size(), 7u);
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    const ObjectPlan& o = plan.objects[i];
    const LevelObject& got = model.Objects[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.Kind, o.kind);  // kinds outside 1..4 are kept as stored
    EXPECT_EQ(got.Gravity, gravity ? o.gravity : 0);
    if (o.kind == 4) {
      EXPECT_EQ(got.X, 10.85);
      EXPECT_EQ(got.Y, 19.4);
    } else {
      EXPECT_EQ(got.X, o.x);
      EXPECT_EQ(got.Y, o.y);
    }
  }
}

// A polygon's array grows as its vertices are read, in pieces; 40,001 vertices take three.
std::vector<Vertex> ManyVertices(std::size_t n) {
  std::vector<Vertex> v(n);
  for (std::size_t k = 0; k < n; ++k) {
    const auto x = static_cast<double>(k);
    v[k] = {x * 0.5, -x};
  }
  return v;
}

TEST_P(EachLayout, APolygonOfManyPiecesIsReadWhole) {
  const std::vector<Vertex> many = ManyVertices(40001);
  const std::vector<Vertex> triangle = {{0.5, 7.25}, {3, 8}, {1e-3, 9.75}};
  LevelPlan plan;
  plan.polygons = {{0, many}, {0, triangle}};
  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(GetParam(), LevelBytes(GetParam(), plan), model), std::nullopt);
  ASSERT_EQ(model.PolygonHigh, 1);
  ExpectVertices(model.Polygons[0], many);
  ExpectVertices(model.Polygons[1], triangle);
}

// Given up at the deadline, in the long polygon, the read leaves every High value within its
// array.
TEST_P(EachLayout, APassedDeadlineEndsTheReadWithHighValuesInRange) {
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 1)}, {0, ManyVertices(100000)}, {0, Square(2, 2, 1)}};
  LevelModel model = PreviousLevel();
  auto file = SourceOf(LevelBytes(GetParam(), plan));
  const Deadline passed = Deadline::At(Deadline::Clock::now() - std::chrono::seconds(1));
  try {
    ReadPolygonLevel(*file, GetParam(), model, passed);
    ADD_FAILURE() << "not stopped";
  } catch (const TimeLimitReached& e) {
    EXPECT_STREQ(e.Doing(), "reading the level");
  }
  ExpectHighsWithinArrays(model);
  EXPECT_EQ(model.PolygonHigh, 0) << "stopped in the long polygon, which is not counted";
}

TEST_P(EachLayout, StartShiftIsFormedInExtendedPrecision) {
  // -0.75 + 0.85 and 0.5 - 0.6 are +-0.1 exactly; with the constants and the sum in extended
  // precision the stored result is the double nearest to that, which double arithmetic misses
  // by two units in the last place.
  const LevelKind kind = GetParam();
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 1)}};
  plan.objects = {{-0.75, 0.5, 4, 0}};
  LevelModel model;
  ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
  ASSERT_EQ(model.ObjectHigh, 0);
  EXPECT_EQ(model.Objects[0].X, 0.1);
  EXPECT_EQ(model.Objects[0].Y, -0.1);
}

TEST_P(EachLayout, CountsRoundHalfToEven) {
  struct Case {
    double stored;
    int expected;
  };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-0.4, 0}, {2.4999, 2}};
  const LevelKind kind = GetParam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Exactly the rounded number of each is written: a count rounded otherwise reads the next
    // field in the wrong place and the objects come out wrong.
    LevelPlan plan;
    for (int i = 0; i < c.expected; ++i) plan.polygons.push_back({0, Square(i, 0, 1)});
    for (int i = 0; i < c.expected; ++i) plan.objects.push_back({1.0 + i, 2.0, 2, 0});
    plan.polygon_count = c.stored;
    plan.object_count = c.stored;
    LevelModel model;
    ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
    EXPECT_EQ(model.PolygonHigh, c.expected - 1);
    EXPECT_EQ(model.ObjectHigh, c.expected - 1);
    ASSERT_EQ(model.Objects.size(), static_cast<std::size_t>(c.expected));
    for (int i = 0; i < c.expected; ++i) {
      EXPECT_EQ(model.Objects[static_cast<std::size_t>(i)].X, 1.0 + i);
      EXPECT_EQ(model.Objects[static_cast<std::size_t>(i)].Kind, 2);
    }
  }
}

TEST_P(EachLayout, TitleEndsAtZeroOrAtItsFieldLength) {
  const LevelKind kind = GetParam();
  const std::size_t longest = kind == LevelKind::Pot06 ? 14 : 51;
  const std::string full(longest, 'T');
  struct Case {
    std::string stored;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {std::string("\0Hidden", 7), ""},
      {std::string("AB\0CD", 5), "AB"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2"},  // Windows-1251 bytes as stored
      {full, full},
      {full + "X", full},  // the byte after the field is not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    LevelPlan plan;
    plan.title = c.stored;
    plan.polygons = {{0, Square(0, 0, 1)}};
    LevelModel model = PreviousLevel();
    ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
    EXPECT_EQ(model.LevelTitle, c.expected);
  }
}

TEST_P(EachLayout, FileCutShortLeavesZeros) {
  const LevelKind kind = GetParam();
  // The file ends with the one polygon's vertices, at the smallest size or just beyond; the
  // second polygon and, where it follows the polygons, the object count lie beyond the end and
  // read as zeros: an empty polygon and no objects.
  const std::size_t vertices_start = kind == LevelKind::Pot06 ? 112
                                     : kind == LevelKind::Ats ? 154
                                                              : 146;
  const std::size_t n = (SmallestSize(kind) - vertices_start + 15) / 16;
  const std::size_t end = vertices_start + 16 * n;
  std::vector<Vertex> vertices;
  for (std::size_t k = 0; k < n; ++k) vertices.push_back({1.0 + static_cast<double>(k), 2.0});
  LevelPlan plan;
  plan.polygons = {{0, vertices}};
  plan.polygon_count = 2;
  plan.object_count = kind == LevelKind::Ats ? 0 : 3;  // cut off where it follows the polygons
  std::string bytes = LevelBytes(kind, plan);
  ASSERT_GE(bytes.size(), end);
  bytes.resize(end);

  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(kind, bytes, model), std::nullopt);
  ExpectHighsWithinArrays(model);
  ASSERT_EQ(model.PolygonHigh, 1);
  ExpectVertices(model.Polygons[0], vertices);
  EXPECT_EQ(model.Polygons[1].VertexHigh, -1);
  EXPECT_TRUE(model.Polygons[1].Vertices.empty());
  EXPECT_EQ(model.ObjectHigh, -1);
  EXPECT_TRUE(model.Objects.empty());
}

TEST(Pot06, ObjectsHaveNoGravityField) {
  // Objects are 20 bytes: the second object starts right after the first one's kind.
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 4)}};
  plan.objects = {{1, 1, 2, 0}, {2, 3, 3, 0}, {4, 5, 1, 0}};
  LevelModel model = PreviousLevel();  // its apples have gravity 3
  ASSERT_EQ(Read(LevelKind::Pot06, LevelBytes(LevelKind::Pot06, plan), model), std::nullopt);
  ASSERT_EQ(model.ObjectHigh, 2);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(model.Objects[i].X, plan.objects[i].x);
    EXPECT_EQ(model.Objects[i].Y, plan.objects[i].y);
    EXPECT_EQ(model.Objects[i].Kind, plan.objects[i].kind);
    EXPECT_EQ(model.Objects[i].Gravity, 0);
  }
}

TEST_P(FlaggedLayout, PolygonsFlaggedOneAreSteppedOver) {
  const LevelKind kind = GetParam();
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 10)},
                   {1, {{100, 100}, {101, 100}, {101, 101}}},
                   {2, Square(2, 2, 3)},
                   {-1, Square(5, 5, 1)}};
  plan.objects = {{1, 2, 1, 0}};
  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
  ASSERT_EQ(model.PolygonHigh, 2);
  ASSERT_EQ(model.Polygons.size(), 3u);
  ExpectVertices(model.Polygons[0], Square(0, 0, 10));
  ExpectVertices(model.Polygons[1], Square(2, 2, 3));
  ExpectVertices(model.Polygons[2], Square(5, 5, 1));
  ASSERT_EQ(model.ObjectHigh, 0);
  EXPECT_EQ(model.Objects[0].X, 1);
}

TEST_P(FlaggedLayout, NegativePolygonCountReadsNone) {
  const LevelKind kind = GetParam();
  LevelPlan plan;
  plan.polygon_count = -3;
  plan.objects = {{1, 2, 1, 0}};
  LevelModel model = PreviousLevel();
  // With no polygons read, the object count follows the polygon count directly.
  ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
  EXPECT_EQ(model.PolygonHigh, -1);
  EXPECT_TRUE(model.Polygons.empty());
  ASSERT_EQ(model.ObjectHigh, 0);
  EXPECT_EQ(model.Objects[0].Y, 2);
}

TEST_P(FlaggedLayout, SkippedVertexCountStepsIn64Bits) {
  const LevelKind kind = GetParam();
  struct Case {
    const char* name;
    std::int32_t skipped_count;
    bool next_is_read;  // the polygon after the skipped one is read from the file
  };
  const Case cases[] = {
      // 16 * -(2^28 - 1) lies before the start: the step fails and the position stays, so the
      // next polygon follows the skipped one's count. In 32 bits the step would wrap to +16.
      {"BeforeTheStart", -268435455, true},
      {"MostNegative", std::numeric_limits<std::int32_t>::min(), true},
      // 16 * 2^27 is 2 GiB ahead, beyond the end: what follows reads as zeros, an empty polygon.
      {"BeyondTheEnd", 1 << 27, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelPlan plan;
    plan.polygons = {{1, {}, c.skipped_count}, {0, Square(1, 2, 3)}};
    plan.objects = {};
    LevelModel model;
    ASSERT_EQ(Read(kind, LevelBytes(kind, plan), model), std::nullopt);
    ASSERT_EQ(model.PolygonHigh, 0);
    if (c.next_is_read) {
      ExpectVertices(model.Polygons[0], Square(1, 2, 3));
    } else {
      EXPECT_EQ(model.Polygons[0].VertexHigh, -1);
    }
  }
}

// A kept polygon A followed by a skipped one whose negative count steps back to A's start: each
// pass over the pair keeps A once more.
LevelPlan SteppingBack(int vertices, int passes) {
  std::vector<Vertex> a;
  for (int k = 0; k < vertices; ++k) a.push_back({1.0 + k, 2.0});
  LevelPlan plan;
  plan.polygons = {{0, a}, {1, {}, -(vertices + 1)}};  // back over 8 + 16n + 8 bytes
  plan.polygon_count = 2.0 * passes;
  return plan;
}

TEST_P(FlaggedLayout, SteppingBackReadsThePolygonAgain) {
  const LevelKind kind = GetParam();
  LevelModel model;
  // "POT14": after the last pass the position is A's start again, and its flag 0 and count 3
  // read as a vanishingly small object count, which rounds to none. "@@^!@" stores 0 up front.
  ASSERT_EQ(Read(kind, LevelBytes(kind, SteppingBack(3, 2)), model), std::nullopt);
  ASSERT_EQ(model.PolygonHigh, 1);
  ExpectVertices(model.Polygons[0], {{1, 2}, {2, 2}, {3, 2}});
  ExpectVertices(model.Polygons[1], {{1, 2}, {2, 2}, {3, 2}});
  EXPECT_EQ(model.ObjectHigh, -1);
}

TEST_P(FlaggedLayout, SteppingBackCannotKeepMoreVerticesThanTheFileHolds) {
  const LevelKind kind = GetParam();
  // 20 vertices are 320 bytes: three copies fit the 962-byte file, a fourth does not.
  LevelModel fits;
  EXPECT_EQ(Read(kind, LevelBytes(kind, SteppingBack(20, 3)), fits), std::nullopt);
  EXPECT_EQ(fits.PolygonHigh, 2);

  LevelModel model;
  EXPECT_EQ(Read(kind, LevelBytes(kind, SteppingBack(20, 4)), model), ErrorKind::CountBeyondFile);
  ExpectHighsWithinArrays(model);
  EXPECT_EQ(model.PolygonHigh, 2);
}

// Counts against the bytes that follow them, at the limit and one beyond.
enum class Counted { Polygons, Vertices, Objects, ObjectsAfterAPolygon };

struct FitCase {
  const char* name;
  LevelKind kind;
  Counted what;
  std::int32_t count;
  bool fits;
  std::int64_t stored_at;  // where the count stands in the file
};

class CountAgainstRemainingBytes : public ::testing::TestWithParam<FitCase> {};

TEST_P(CountAgainstRemainingBytes, TooLargeIsADamagedFileThatNamesTheCount) {
  const FitCase& c = GetParam();
  LevelPlan plan;
  switch (c.what) {
    case Counted::Polygons: plan.polygon_count = c.count; break;
    case Counted::Vertices: plan.polygons = {{0, {}, c.count}}; break;
    case Counted::Objects: plan.object_count = c.count; break;
    case Counted::ObjectsAfterAPolygon:
      plan.polygons = {{0, {{1, 1}, {2, 1}, {2, 2}}}};
      plan.object_count = c.count;
      break;
  }
  LevelModel model = PreviousLevel();
  const auto error = ErrorOf(c.kind, LevelBytes(c.kind, plan), model);
  ExpectHighsWithinArrays(model);
  if (!c.fits) {
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ErrorKind::CountBeyondFile);
    const char* names[] = {"polygon count", "vertex count", "object count", "object count"};
    EXPECT_EQ(error->detail().Count, names[static_cast<int>(c.what)]);
    EXPECT_EQ(error->detail().CountValue, c.count);
    EXPECT_EQ(error->detail().CountOffset, c.stored_at);
    return;
  }
  ASSERT_FALSE(error) << error->what();
  switch (c.what) {
    case Counted::Polygons: EXPECT_EQ(model.PolygonHigh, c.count - 1); break;
    case Counted::Vertices: EXPECT_EQ(model.Polygons.at(0).VertexHigh, c.count - 1); break;
    case Counted::Objects:
    case Counted::ObjectsAfterAPolygon: EXPECT_EQ(model.ObjectHigh, c.count - 1); break;
  }
}

// The smallest files: "POT06" 208 bytes, the others 962.
INSTANTIATE_TEST_SUITE_P(
    Limits, CountAgainstRemainingBytes,
    ::testing::Values(
        // "POT06": polygons from 108, 4 bytes each at least.
        FitCase{"Pot06Polygons25", LevelKind::Pot06, Counted::Polygons, 25, true, 100},
        FitCase{"Pot06Polygons26", LevelKind::Pot06, Counted::Polygons, 26, false, 100},
        FitCase{"Pot06Vertices6", LevelKind::Pot06, Counted::Vertices, 6, true, 108},
        FitCase{"Pot06Vertices7", LevelKind::Pot06, Counted::Vertices, 7, false, 108},
        // Objects from 116 with no polygons, 20 bytes each.
        FitCase{"Pot06Objects4", LevelKind::Pot06, Counted::Objects, 4, true, 108},
        FitCase{"Pot06Objects5", LevelKind::Pot06, Counted::Objects, 5, false, 108},
        // "POT14": polygons from 138, 8 bytes each at least; vertices from 146.
        FitCase{"Pot14Polygons103", LevelKind::Pot14, Counted::Polygons, 103, true, 130},
        FitCase{"Pot14Polygons104", LevelKind::Pot14, Counted::Polygons, 104, false, 130},
        FitCase{"Pot14Vertices51", LevelKind::Pot14, Counted::Vertices, 51, true, 142},
        FitCase{"Pot14Vertices52", LevelKind::Pot14, Counted::Vertices, 52, false, 142},
        FitCase{"Pot14Objects29", LevelKind::Pot14, Counted::Objects, 29, true, 138},
        FitCase{"Pot14Objects30", LevelKind::Pot14, Counted::Objects, 30, false, 138},
        // "@@^!@": polygons from 146, vertices from 154; the object count is checked against
        // what follows the polygons: 816 bytes without any, 760 after a triangle.
        FitCase{"AtsPolygons102", LevelKind::Ats, Counted::Polygons, 102, true, 130},
        FitCase{"AtsPolygons103", LevelKind::Ats, Counted::Polygons, 103, false, 130},
        FitCase{"AtsVertices50", LevelKind::Ats, Counted::Vertices, 50, true, 150},
        FitCase{"AtsVertices51", LevelKind::Ats, Counted::Vertices, 51, false, 150},
        FitCase{"AtsObjects29", LevelKind::Ats, Counted::Objects, 29, true, 138},
        FitCase{"AtsObjects30", LevelKind::Ats, Counted::Objects, 30, false, 138},
        FitCase{"AtsObjectsAfterAPolygon27", LevelKind::Ats, Counted::ObjectsAfterAPolygon, 27,
                true, 138},
        FitCase{"AtsObjectsAfterAPolygon28", LevelKind::Ats, Counted::ObjectsAfterAPolygon, 28,
                false, 138}),
    [](const ::testing::TestParamInfo<FitCase>& param_info) {
      return std::string(param_info.param.name);
    });

struct ErrorCase {
  const char* name;
  LevelKind kind;
  LevelPlan plan;
  ErrorKind expected;
  std::int32_t polygon_high;  // what the read reached before the error
};

class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrors, EndTheReadWithHighValuesInRange) {
  const ErrorCase& c = GetParam();
  LevelModel model = PreviousLevel();
  EXPECT_EQ(Read(c.kind, LevelBytes(c.kind, c.plan), model), c.expected);
  ExpectHighsWithinArrays(model);
  EXPECT_EQ(model.PolygonHigh, c.polygon_high);
}

LevelPlan WithCounts(std::optional<double> polygons, std::optional<double> objects) {
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 1)}};
  plan.polygon_count = polygons;
  plan.object_count = objects;
  return plan;
}

// Three polygons, the third with a negative vertex count.
LevelPlan NegativeVertexCount() {
  LevelPlan plan;
  plan.polygons = {{0, Square(0, 0, 1)}, {0, Square(1, 1, 1)}, {0, {}, -1}};
  return plan;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        ErrorCase{"Pot06NegativePolygonCount", LevelKind::Pot06, WithCounts(-1, 0),
                  ErrorKind::Range, 4},
        ErrorCase{"Pot06PolygonCountBeyond32Bits", LevelKind::Pot06, WithCounts(3e9, 0),
                  ErrorKind::Range, 4},
        ErrorCase{"Pot06PolygonCountNaN", LevelKind::Pot06, WithCounts(kNaN, 0),
                  ErrorKind::InvalidOp, 4},
        ErrorCase{"Pot14PolygonCountBeyond64Bits", LevelKind::Pot14, WithCounts(1e19, 0),
                  ErrorKind::InvalidOp, -1},
        ErrorCase{"Pot06NegativeObjectCount", LevelKind::Pot06, WithCounts(1, -1), ErrorKind::Range,
                  0},
        ErrorCase{"Pot14NegativeObjectCount", LevelKind::Pot14, WithCounts(1, -2), ErrorKind::Range,
                  0},
        ErrorCase{"Pot14ObjectCountBeyond32Bits", LevelKind::Pot14, WithCounts(1, 3e9),
                  ErrorKind::Range, 0},
        ErrorCase{"Pot14ObjectCountInfinite", LevelKind::Pot14,
                  WithCounts(1, std::numeric_limits<double>::infinity()), ErrorKind::InvalidOp, 0},
        ErrorCase{"AtsNegativeObjectCount", LevelKind::Ats, WithCounts(1, -1), ErrorKind::Range, 0},
        // "@@^!@" rounds its object count before the polygons: nothing of them is read.
        ErrorCase{"AtsObjectCountBeyond32Bits", LevelKind::Ats, WithCounts(1, -3e9),
                  ErrorKind::Range, 4},
        ErrorCase{"AtsObjectCountNaN", LevelKind::Ats, WithCounts(1, kNaN), ErrorKind::InvalidOp,
                  4},
        ErrorCase{"Pot06NegativeVertexCount", LevelKind::Pot06, NegativeVertexCount(),
                  ErrorKind::Range, 1},
        ErrorCase{"AtsNegativeVertexCount", LevelKind::Ats, NegativeVertexCount(), ErrorKind::Range,
                  1},
        ErrorCase{"Pot14NegativeVertexCount", LevelKind::Pot14, NegativeVertexCount(),
                  ErrorKind::Range, 1}),
    [](const ::testing::TestParamInfo<ErrorCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(ReadPolygonLevel, OtherKindsReadNothing) {
  for (const LevelKind kind : {LevelKind::NotRecognised, LevelKind::Grid}) {
    LevelPlan plan;
    plan.title = "New";
    plan.polygons = {{0, Square(0, 0, 1)}};
    LevelModel model = PreviousLevel();
    EXPECT_EQ(Read(kind, LevelBytes(LevelKind::Pot14, plan), model), std::nullopt);
    EXPECT_EQ(model.LevelTitle, "Old");
    EXPECT_EQ(model.PolygonHigh, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EachLayout, ::testing::ValuesIn(kPolygonKinds),
                         [](const auto& param_info) { return KindName(param_info.param); });
INSTANTIATE_TEST_SUITE_P(Layouts, FlaggedLayout, ::testing::ValuesIn(kFlaggedKinds),
                         [](const auto& param_info) { return KindName(param_info.param); });

}  // namespace
}  // namespace velmora
