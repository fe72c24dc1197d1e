/*
 * Checks how ReadGridLevel turns the bytes of a grid level into a level model. GridBytes writes a
 * GridPlan as 101 x 101 cells, an object count, the records and the start; ErrorOf or Read then
 * parses them from memory, and the test looks at the model. Polygon 0 is the frame, each run of
 * solid cells in a row adds a rectangle after it, and the start is the last object. Several tests
 * read into PreviousLevel, so that values left over from an earlier level would show up.
 */
#include "grid_level_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "level_bytes.h"
#include "model_checks.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

// A run of solid cells: its row and its columns [start, end).
struct Run {
  int row;
  int start;
  int end;
};

// A model as a polygon level left it: title, origin, gravity, more polygons and objects.
LevelModel PreviousLevel() {
  // Three polygons and two objects are more than an empty grid yields, and the origin and size
  // differ from a grid's, so leftovers are noticeable.
  LevelModel m;
  for (int i = 0; i < 3; ++i) {
    polygon p;
    p.Vertices = Square(i, i, 1);
    p.VertexHigh = 3;
    m.Polygons.push_back(p);
  }
  m.PolygonHigh = 2;
  m.Objects = {{2, 1, 5, 5}, {2, 4, 6, 6}};
  m.ObjectHigh = 1;
  m.LevelTitle = "Previous";
  m.OriginX = -11;
  m.OriginY = 4;
  m.LevelWidth = 42;
  m.LevelHeight = 22;
  return m;
}

// Returns the whole error, for tests that need its detail, and an empty optional on success. The
// model is passed by reference, so what was read before an error stays visible to the caller.
std::optional<Error> ErrorOf(const std::string& bytes, LevelModel& model) {
  auto file = SourceOf(bytes);
  try {
    ReadGridLevel(*file, model);
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

std::optional<ErrorKind> Read(const std::string& bytes, LevelModel& model) {
  const auto error = ErrorOf(bytes, model);
  if (!error) return std::nullopt;
  return error->kind();
}

void ExpectRectangle(const polygon& p, double left, double top, double right, double bottom,
                     int nesting) {
  EXPECT_EQ(p.VertexHigh, 3);
  EXPECT_EQ(p.Nesting, nesting);
  // ASSERT_EQ returns from this helper only, not from the calling test; here it keeps the loop
  // from indexing a shorter array.
  ASSERT_EQ(p.Vertices.size(), 4u);
  const Vertex expected[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(p.Vertices[k].X, expected[k].X) << "vertex " << k;
    EXPECT_EQ(p.Vertices[k].Y, expected[k].Y) << "vertex " << k;
  }
}

// Cell columns are 5/6 of a unit wide and rows 31/48 high.
void ExpectRun(const polygon& p, const Run& run) {
  // The column end is exclusive and so gives the right edge directly, while the row needs + 1 for
  // the bottom. Run {3, 10, 13} spans X 50 / 6 to 65 / 6 and Y 93 / 48 to 124 / 48. The products
  // are whole numbers and only the division rounds, which matters because the comparison is exact.
  ExpectRectangle(p, run.start * 5 / 6.0, run.row * 31 / 48.0, run.end * 5 / 6.0,
                  (run.row + 1) * 31 / 48.0, 1);
}

TEST(GridLevel, EmptyGridIsTheFrameAndTheStart) {
  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(GridBytes(GridPlan{}), model), std::nullopt);
  ExpectHighsWithinArrays(model);

  ASSERT_EQ(model.PolygonHigh, 0);
  ASSERT_EQ(model.Polygons.size(), 1u);
  // 101 columns of 5 / 6 give 505 / 6, and 101 rows of 31 / 48 give 3131 / 48.
  const double width = 505 / 6.0;
  const double height = 3131 / 48.0;
  ExpectRectangle(model.Polygons[0], 0, 0, width, height, 0);
  EXPECT_EQ(model.LevelWidth, width);
  EXPECT_EQ(model.LevelHeight, height);
  EXPECT_NEAR(width, 84.17, 0.005);
  EXPECT_NEAR(height, 65.23, 0.005);

  ASSERT_EQ(model.ObjectHigh, 0);
  ASSERT_EQ(model.Objects.size(), 1u);
  EXPECT_EQ(model.Objects[0].Kind, 4);
  EXPECT_EQ(model.Objects[0].X, 0);
  EXPECT_EQ(model.Objects[0].Y, 0);

  EXPECT_EQ(model.LevelTitle, "");
  EXPECT_EQ(model.OriginX, 0);
  EXPECT_EQ(model.OriginY, 0);
}

struct CellsCase {
  const char* name;
  std::vector<std::pair<int, int>> solid;  // (row, column)
  std::uint8_t value;
  std::vector<Run> runs;
};

class GridCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(GridCells, EachRunOfARowIsOneRectangle) {
  const CellsCase& c = GetParam();
  GridPlan plan;
  // A cell's byte stands at row * 101 + column, so the order of the pairs in a case has no effect
  // on the file.
  for (const auto& [row, column] : c.solid) plan.Solid(row, column, c.value);
  LevelModel model = PreviousLevel();
  ASSERT_EQ(Read(GridBytes(plan), model), std::nullopt);
  ExpectHighsWithinArrays(model);
  // The frame takes index 0, so the High value equals the number of runs and run i is polygon i +
  // 1.
  ASSERT_EQ(model.PolygonHigh, static_cast<std::int32_t>(c.runs.size()));
  ASSERT_EQ(model.Polygons.size(), c.runs.size() + 1);
  ExpectRectangle(model.Polygons[0], 0, 0, 505 / 6.0, 3131 / 48.0, 0);
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectRun(model.Polygons[i + 1], c.runs[i]);
  }
}

std::vector<std::pair<int, int>> Row(int row, int from, int to) {
  std::vector<std::pair<int, int>> cells;
  for (int j = from; j < to; ++j) cells.push_back({row, j});
  return cells;
}

// Every other cell of a row: the most runs a row can hold.
std::vector<std::pair<int, int>> EveryOther(int row) {
  std::vector<std::pair<int, int>> cells;
  // Columns 0 to 100 in steps of two are 51 cells, the last one at the right edge of the grid.
  for (int j = 0; j <= 100; j += 2) cells.push_back({row, j});
  return cells;
}
std::vector<Run> EveryOtherRuns(int row) {
  std::vector<Run> runs;
  for (int j = 0; j <= 100; j += 2) runs.push_back({row, j, j + 1});
  return runs;
}

// The cases sit at the edges of run detection. A run that reaches column 100 has to end with its
// row: cells (2, 100) and (3, 0) are the neighbouring bytes 302 and 303 of the file and still give
// two rectangles. Solid cells hold 1, 7 or 255, and the expected rectangles do not depend on
// which.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCells,
    ::testing::Values(CellsCase{"FullRow", Row(7, 0, 101), 1, {{7, 0, 101}}},
                      CellsCase{"TwoRunsInRowThree",
                                {{3, 10}, {3, 11}, {3, 12}, {3, 14}},
                                1,
                                {{3, 10, 13}, {3, 14, 15}}},
                      CellsCase{"LastColumnOnly", {{5, 100}}, 1, {{5, 100, 101}}},
                      CellsCase{"FirstColumnOnly", {{0, 0}}, 1, {{0, 0, 1}}},
                      CellsCase{"Byte255IsSolid", {{3, 10}, {3, 11}}, 255, {{3, 10, 12}}},
                      CellsCase{"RunsNeverContinueIntoTheNextRow",
                                {{2, 100}, {3, 0}},
                                1,
                                {{2, 100, 101}, {3, 0, 1}}},
                      CellsCase{"ColumnAcrossRowsInFileOrder",
                                {{9, 4}, {8, 4}, {10, 4}},
                                7,
                                {{8, 4, 5}, {9, 4, 5}, {10, 4, 5}}},
                      CellsCase{"LastCellOfTheGrid", {{100, 99}, {100, 100}}, 1, {{100, 99, 101}}},
                      CellsCase{"FiftyOneRunsInARow", EveryOther(50), 1, EveryOtherRuns(50)}),
    [](const ::testing::TestParamInfo<CellsCase>& param_info) {
      // GoogleTest makes this part of the test's name, so it must be unique within the suite and
      // hold only letters, digits and underscores.
      return std::string(param_info.param.name);
    });

TEST(GridLevel, ObjectRecordsBecomeObjectsAndTheStartComesLast) {
  GridPlan plan;
  plan.objects = {{2, 28, -20},   // flower at ((28 + 20) / 48, (-20 + 20) / 48) = (1, 0)
                  {0, 4, 52},     // apple
                  {3, 100, 100},  // no kind: left out
                  {1, -68, 172},  // killer
                  {255, 1, 1}};   // no kind: left out
  plan.start_x = 96;
  plan.start_y = 48;
  LevelModel model = PreviousLevel();  // its apples have gravity
  ASSERT_EQ(Read(GridBytes(plan), model), std::nullopt);
  ExpectHighsWithinArrays(model);

  struct Expected {
    std::int32_t kind;
    double x;
    double y;
  };
  // Record types 2, 0 and 1 become kinds 1, 2 and 3. Records add 20 before the division, so (4,
  // 52) becomes (24 / 48, 72 / 48) = (0.5, 1.5), while the start adds nothing. Two of the five
  // records are dropped, which leaves three objects and the start.
  const Expected expected[] = {
      {1, 1.0, 0.0}, {2, 0.5, 1.5}, {3, -1.0, 4.0}, {4, 2.0, 1.0}};  // the start: x / 48, y / 48
  ASSERT_EQ(model.ObjectHigh, 3);
  ASSERT_EQ(model.Objects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model.Objects[i].Kind, expected[i].kind);
    EXPECT_EQ(model.Objects[i].X, expected[i].x);
    EXPECT_EQ(model.Objects[i].Y, expected[i].y);
    EXPECT_EQ(model.Objects[i].Gravity, 0);
  }
}

TEST(GridLevel, CoordinatesAreQuotientsOfExactSums) {
  // (2^31 - 1 + 20) / 48: the sum does not fit 32 bits but is taken whole.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  GridPlan plan;
  plan.objects = {{0, kMax, kMin}};
  plan.start_x = kMin;
  plan.start_y = 1;
  LevelModel model;
  ASSERT_EQ(Read(GridBytes(plan), model), std::nullopt);
  ASSERT_EQ(model.ObjectHigh, 1);
  EXPECT_EQ(model.Objects[0].X, 2147483667.0 / 48.0);
  EXPECT_EQ(model.Objects[0].Y, -2147483628.0 / 48.0);
  EXPECT_EQ(model.Objects[1].X, -2147483648.0 / 48.0);
  EXPECT_EQ(model.Objects[1].Y, 1 / 48.0);
}

TEST(GridLevel, FileCutShortLeavesZeros) {
  GridPlan plan;
  plan.Solid(0, 0);
  plan.objects = {{2, 28, 28}};
  plan.start_x = 96;
  plan.start_y = 48;
  const std::string full = GridBytes(plan);
  struct Case {
    const char* name;
    std::size_t size;
    std::int32_t object_high;
    double start_x;
    double start_y;
  };
  // The count takes 4 bytes and a record 1 + 4 + 4 = 9, so the sizes 10201, 10214 and 10218 cut
  // the file after the cells, after the record and after the start's X.
  const Case cases[] = {
      {"NoObjectCount", 10201, 0, 0, 0},    // no records, the start at (0, 0)
      {"NoStart", 10201 + 4 + 9, 1, 0, 0},  // the flower, then a start of zeros
      {"StartWithoutY", 10201 + 4 + 9 + 4, 1, 2.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelModel model;
    ASSERT_EQ(Read(full.substr(0, c.size), model), std::nullopt);
    ExpectHighsWithinArrays(model);
    // The frame and the one solid cell, whose bytes lie before each of the cuts.
    EXPECT_EQ(model.PolygonHigh, 1);
    ASSERT_EQ(model.ObjectHigh, c.object_high);
    const LevelObject& start = model.Objects.back();
    EXPECT_EQ(start.Kind, 4);
    EXPECT_EQ(start.X, c.start_x);
    EXPECT_EQ(start.Y, c.start_y);
  }
}

TEST(GridLevel, BadObjectCounts) {
  struct Case {
    const char* name;
    std::int32_t stored;
    std::size_t records;  // records actually written
    std::optional<ErrorKind> expected;
  };
  const Case cases[] = {
      {"Negative", -1, 0, ErrorKind::Range},
      {"MostNegative", std::numeric_limits<std::int32_t>::min(), 0, ErrorKind::Range},
      // Three records and the start leave 35 bytes after the count: room for 3 records of 9
      // bytes, not for 4.
      {"AsManyAsTheBytesHold", 3, 3, std::nullopt},
      {"OneMoreThanTheBytesHold", 4, 3, ErrorKind::CountBeyondFile},
      {"Largest", std::numeric_limits<std::int32_t>::max(), 0, ErrorKind::CountBeyondFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridPlan plan;
    plan.Solid(4, 4);
    plan.objects.assign(c.records, GridObjectPlan{1, 4, 4});
    // Only the number in the file changes; the records written after it stay as many as c.records.
    plan.stored_count = c.stored;
    LevelModel model = PreviousLevel();
    const auto error = ErrorOf(GridBytes(plan), model);
    EXPECT_EQ(error ? std::optional<ErrorKind>(error->kind()) : std::nullopt, c.expected);
    if (error) {
      // The error names the count and where it stands: right after the cells.
      EXPECT_EQ(error->detail().Count, "object count");
      EXPECT_EQ(error->detail().CountValue, c.stored);
      EXPECT_EQ(error->detail().CountOffset, 10201);
    }
    // This runs after failed reads too: the High values must fit the arrays even when reading
    // stopped at the count.
    ExpectHighsWithinArrays(model);
    EXPECT_EQ(model.PolygonHigh, 1);  // the cells were read before the error
    if (!c.expected) {
      // The three records take index 0 to 2 and the start index 3.
      ASSERT_EQ(model.ObjectHigh, 3);
      EXPECT_EQ(model.Objects[2].Kind, 3);
      EXPECT_EQ(model.Objects[3].Kind, 4);
    }
  }
}

}  // namespace
}  // namespace velmora
