#include "level/nesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "edge_buckets.h"
#include "edge_crossing.h"
#include "exchange_sort.h"
#include "platform/deadline.h"
#include "platform/errors.h"
#include "platform/extended.h"
#include "point_index.h"
#include "running_threads.h"

namespace velmora {
namespace {

polygon Poly(std::vector<Vertex> vertices) {
  polygon p;
  p.VertexHigh = static_cast<std::int32_t>(vertices.size()) - 1;
  p.Vertices = std::move(vertices);
  return p;
}

polygon Square(double x0, double y0, double x1, double y1) {
  return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

LevelModel Level(std::vector<polygon> polygons) {
  LevelModel m;
  m.PolygonHigh = static_cast<std::int32_t>(polygons.size()) - 1;
  m.Polygons = std::move(polygons);
  return m;
}

bool SamePolygon(const polygon& a, const polygon& b) {
  return a.VertexHigh == b.VertexHigh && a.Nesting == b.Nesting &&
         a.Vertices.size() == b.Vertices.size() &&
         (a.Vertices.empty() || std::memcmp(a.Vertices.data(), b.Vertices.data(),
                                            a.Vertices.size() * sizeof(Vertex)) == 0);
}

bool SameOutline(const polygon& a, const polygon& b) {
  polygon x = a, y = b;
  x.Nesting = y.Nesting = 0;
  return SamePolygon(x, y);
}

void ExpectSameModel(const LevelModel& a, const LevelModel& b, const std::string& what) {
  ASSERT_EQ(a.PolygonHigh, b.PolygonHigh) << what;
  ASSERT_EQ(a.Polygons.size(), b.Polygons.size()) << what;
  for (std::size_t k = 0; k < a.Polygons.size(); ++k)
    ASSERT_TRUE(SamePolygon(a.Polygons[k], b.Polygons[k])) << what << ", polygon " << k;
}

ErrorKind KindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.kind();
  }
  return static_cast<ErrorKind>(-1);
}

struct Algorithm {
  const char* name;
  void (*run)(LevelModel&);
};
// The fast step also with its work shared out among threads, whatever the level's size.
void ThreeThreads(LevelModel& m) { ComputeNesting(m, 3); }
const Algorithm kAlgorithms[] = {
    {"fast", ComputeNesting}, {"threaded", ThreeThreads}, {"naive", ComputeNestingNaive}};

// --- The crossing test -------------------------------------------------------------------

TEST(PointInPolygon, BoundaryRuleOfTheSquare) {
  // Lower and left sides belong to the square, upper and right sides do not.
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{0, 5, true},         {5, 0, true},       {0, 0, true},   {5, 5, true},
               {10, 5, false},       {5, 10, false},     {10, 0, false}, {0, 10, false},
               {10, 10, false},      {11, 5, false},     {-1, 5, false}, {5, -1, false},
               {9.999, 9.999, true}, {-1e-300, 5, false}};
  for (const Case& c : cases) {
    LevelModel m = Level({Poly({{c.x, c.y}}), Square(0, 0, 10, 10)});
    EXPECT_EQ(PointInPolygon(m, 0, 1), c.inside) << c.x << "," << c.y;
    // The nesting step prunes by bounding box; it must not change a verdict on the box's edge.
    for (const Algorithm& a : kAlgorithms) {
      LevelModel n = m;
      a.run(n);
      const polygon& point =
          SameOutline(n.Polygons[0], m.Polygons[0]) ? n.Polygons[0] : n.Polygons[1];
      EXPECT_EQ(point.Nesting, c.inside ? 1 : 0) << a.name << " " << c.x << "," << c.y;
    }
  }
}

TEST(PointInPolygon, CrossingIsComparedWithoutRoundingToDouble) {
  // The right edge runs from (1, 3) to (0, 0) and meets y = 1 at exactly x = 1/3. The point lies
  // at the double nearest 1/3, which is just below 1/3, so it is inside; a crossing X rounded
  // to double would equal the point's X and miss it.
  const double third = 1.0 / 3.0;
  ASSERT_LT(static_cast<Extended>(third), Extended(1) / 3);
  LevelModel m = Level({Poly({{third, 1}}), Poly({{0, 0}, {-5, 3}, {1, 3}})});
  EXPECT_TRUE(PointInPolygon(m, 0, 1));
  for (const Algorithm& a : kAlgorithms) {
    LevelModel n = m;
    a.run(n);
    EXPECT_EQ(n.Polygons[1].Nesting, 1) << a.name;
  }
}

TEST(PointInPolygon, ErrorsAndPolygonsWithoutVertices) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LevelModel m = Level({Square(0, 0, 10, 10), Poly({}), Poly({{1, 1}})});
  EXPECT_FALSE(PointInPolygon(m, 0, 1)) << "an empty polygon contains nothing";
  EXPECT_FALSE(PointInPolygon(m, 1, 0)) << "an empty polygon has no point to be inside";
  EXPECT_TRUE(PointInPolygon(m, 2, 0));
  struct Case {
    std::int32_t i, j;
  } out_of_range[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}};
  for (const Case& c : out_of_range)
    EXPECT_EQ(KindOf([&] { PointInPolygon(m, c.i, c.j); }), ErrorKind::Range) << c.i << c.j;
  LevelModel short_array = m;
  short_array.Polygons[0].VertexHigh = 4;  // one more than the array holds
  EXPECT_EQ(KindOf([&] { PointInPolygon(short_array, 2, 0); }), ErrorKind::Range);
  LevelModel not_a_number = m;
  not_a_number.Polygons[2].Vertices[0].Y = nan;
  EXPECT_EQ(KindOf([&] { PointInPolygon(not_a_number, 2, 0); }), ErrorKind::InvalidOp);
}

// --- The nesting step on small levels ----------------------------------------------------

struct LevelCase {
  const char* name;
  std::vector<polygon> polygons;
  std::vector<int> order;     // input positions in their new order
  std::vector<int> parities;  // by new position
};

std::vector<LevelCase> SmallLevels() {
  return {
      {"one polygon", {Square(0, 0, 10, 10)}, {0}, {0}},
      {"square in a square", {Square(2, 2, 8, 8), Square(0, 0, 10, 10)}, {1, 0}, {0, 1}},
      {"three nested",
       {Square(2, 2, 8, 8), Square(4, 4, 6, 6), Square(0, 0, 10, 10)},
       {2, 0, 1},
       {0, 1, 0}},
      // Counts 1, 1, 0: the first pass brings the container forward and the second finds the
      // remaining two equal, so they end in reverse.
      {"two side by side in a third",
       {Square(1, 1, 4, 4), Square(6, 1, 9, 4), Square(0, 0, 10, 10)},
       {2, 1, 0},
       {0, 1, 1}},
      {"crossing, first vertex inside",
       {Square(5, 5, 15, 15), Square(0, 0, 10, 10)},
       {1, 0},
       {0, 1}},
      {"crossing, first vertex outside",
       {Poly({{12, 5}, {5, 5}, {5, 12}, {12, 12}}), Square(0, 0, 10, 10)},
       {0, 1},
       {0, 0}},
      {"empty polygon as container",
       {Square(2, 2, 8, 8), Poly({}), Square(0, 0, 10, 10)},
       {2, 1, 0},
       {0, 0, 1}},
      {"equal counts 1, 0, 0",
       {Square(1, 1, 2, 2), Square(0, 0, 10, 10), Square(20, 0, 30, 10)},
       {2, 1, 0},
       {0, 0, 1}},
      {"equal counts 1, 1, 0, 0",
       {Square(21, 1, 22, 2), Square(23, 1, 24, 2), Square(20, 0, 30, 10), Square(0, 0, 10, 10)},
       {3, 2, 1, 0},
       {0, 0, 1, 1}},
      {"a point and a segment inside",
       {Poly({{5, 5}}), Poly({{3, 3}, {6, 6}}), Square(0, 0, 10, 10)},
       {2, 1, 0},
       {0, 1, 1}},
  };
}

TEST(Nesting, SmallLevelsGiveCountsOrderAndParity) {
  for (const LevelCase& c : SmallLevels()) {
    for (const Algorithm& a : kAlgorithms) {
      LevelModel m = Level(c.polygons);
      a.run(m);
      ASSERT_EQ(m.PolygonHigh + 1, static_cast<int>(c.order.size())) << c.name;
      for (std::size_t k = 0; k < c.order.size(); ++k) {
        EXPECT_TRUE(SameOutline(m.Polygons[k], c.polygons[c.order[k]]))
            << a.name << ", " << c.name << ", position " << k;
        EXPECT_EQ(m.Polygons[k].Nesting, c.parities[k])
            << a.name << ", " << c.name << ", position " << k;
      }
    }
  }
}

TEST(Nesting, CountsStartFromZeroWhateverTheFieldHeld) {
  for (const Algorithm& a : kAlgorithms) {
    LevelModel clean = Level({Square(2, 2, 8, 8), Square(0, 0, 10, 10), Square(4, 4, 6, 6)});
    LevelModel dirty = clean;
    dirty.Polygons[0].Nesting = 7;
    dirty.Polygons[1].Nesting = -3;
    a.run(clean);
    a.run(dirty);
    ExpectSameModel(clean, dirty, a.name);
    a.run(dirty);  // a second run over the ordered level keeps it
    ExpectSameModel(clean, dirty, a.name);
  }
}

TEST(Nesting, LeavesElementsBeyondTheHighValueAlone) {
  for (const Algorithm& a : kAlgorithms) {
    LevelModel m = Level({Square(2, 2, 8, 8), Square(0, 0, 10, 10), Square(0, 0, 100, 100)});
    m.PolygonHigh = 1;
    m.Polygons[2].Nesting = 5;
    m.Polygons[2].VertexHigh = 9;  // never read: beyond PolygonHigh
    a.run(m);
    EXPECT_TRUE(SameOutline(m.Polygons[0], Square(0, 0, 10, 10))) << a.name;
    EXPECT_EQ(m.Polygons[1].Nesting, 1) << a.name;
    EXPECT_EQ(m.Polygons[2].Nesting, 5) << a.name;
    EXPECT_EQ(m.Polygons[2].VertexHigh, 9) << a.name;
  }
}

TEST(Nesting, BadModelsStopBeforeAnythingChanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<void(LevelModel&)> spoil;
    ErrorKind kind;
  } cases[] = {
      {"PolygonHigh beyond the array", [](LevelModel& m) { m.PolygonHigh = 3; }, ErrorKind::Range},
      {"VertexHigh beyond the array", [](LevelModel& m) { m.Polygons[2].VertexHigh = 4; },
       ErrorKind::Range},
      {"NaN X", [&](LevelModel& m) { m.Polygons[1].Vertices[3].X = nan; }, ErrorKind::InvalidOp},
      {"NaN Y", [&](LevelModel& m) { m.Polygons[2].Vertices[0].Y = nan; }, ErrorKind::InvalidOp},
      {"infinite X", [&](LevelModel& m) { m.Polygons[0].Vertices[1].X = -inf; },
       ErrorKind::InvalidOp},
  };
  for (const Case& c : cases) {
    for (const Algorithm& a : kAlgorithms) {
      LevelModel m = Level({Square(2, 2, 8, 8), Square(0, 0, 10, 10), Square(4, 4, 6, 6)});
      m.Polygons[0].Nesting = 1;  // shows that no count was reset or added
      c.spoil(m);
      const LevelModel before = m;
      EXPECT_EQ(KindOf([&] { a.run(m); }), c.kind) << a.name << ", " << c.name;
      ExpectSameModel(m, before, std::string(a.name) + ", " + c.name);
    }
  }
  // Nothing is compared in a level of one polygon, so its coordinates do not matter.
  for (const Algorithm& a : kAlgorithms) {
    LevelModel m = Level({Poly({{nan, inf}, {1, 2}})});
    EXPECT_NO_THROW(a.run(m)) << a.name;
    EXPECT_EQ(m.Polygons[0].Nesting, 0) << a.name;
    LevelModel empty;
    EXPECT_NO_THROW(a.run(empty)) << a.name;
    EXPECT_EQ(empty.PolygonHigh, -1);
  }
}

// --- The ordering --------------------------------------------------------------------------

std::vector<polygon> Tagged(const std::vector<std::int32_t>& counts) {
  std::vector<polygon> p;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    p.push_back(Poly({{static_cast<double>(k), 0}}));
    p.back().Nesting = counts[k];
  }
  return p;
}

TEST(ExchangeSort, SameExchangesAsThePlainSort) {
  std::vector<std::vector<std::int32_t>> tables = {
      {},           {0},          {1, 0},
      {0, 0},       {1, 0, 0},    {1, 1, 0, 0},
      {3, 2, 1, 0}, {0, 1, 2, 3}, {2, 0, 2, 1, 0, 1, 2}};
  // Many polygons of one depth before a chain of increasing depths: long chains in every pass.
  std::vector<std::int32_t> chains(30, 30);
  for (std::int32_t d = 0; d < 30; ++d) chains.push_back(d);
  tables.push_back(chains);
  std::mt19937_64 rng(7);
  for (int t = 0; t < 400; ++t) {
    const int n = static_cast<int>(rng() % 70);
    const int spread = 1 + static_cast<int>(rng() % (t % 2 ? 4 : 100));
    std::vector<std::int32_t> c(n);
    for (auto& v : c) v = static_cast<std::int32_t>(rng() % static_cast<unsigned>(spread));
    tables.push_back(c);
  }
  for (const auto& counts : tables) {
    std::vector<polygon> plain = Tagged(counts), fast = Tagged(counts);
    plain.push_back(Poly({{-1, -1}}));  // beyond the high value: stays last
    fast.push_back(plain.back());
    const std::int32_t high = static_cast<std::int32_t>(counts.size()) - 1;
    ExchangeSortByNestingNaive(plain, high);
    ExchangeSortByNesting(fast, high);
    for (std::size_t k = 0; k < plain.size(); ++k) {
      ASSERT_TRUE(SamePolygon(plain[k], fast[k])) << "position " << k << " of " << counts.size();
    }
    for (std::size_t k = 1; k < counts.size(); ++k) ASSERT_LE(fast[k - 1].Nesting, fast[k].Nesting);
  }
}

// --- The indexes the fast step relies on ------------------------------------------------

TEST(PointIndex, FindsExactlyThePointsInTheHalfOpenRectangle) {
  std::mt19937_64 rng(11);
  for (int t = 0; t < 60; ++t) {
    const int n = static_cast<int>(rng() % 300);
    std::vector<PointIndex::Point> points;
    for (int k = 0; k < n; ++k)  // a coarse lattice, so points repeat and sit on rectangle sides
      points.push_back({static_cast<double>(rng() % 20), static_cast<double>(rng() % 20), k});
    const PointIndex index(points);
    for (int q = 0; q < 40; ++q) {
      double x0 = static_cast<double>(rng() % 22) - 1, x1 = static_cast<double>(rng() % 22) - 1;
      double y0 = static_cast<double>(rng() % 22) - 1, y1 = static_cast<double>(rng() % 22) - 1;
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
      std::multiset<std::int32_t> expected, found;
      for (const auto& p : points)
        if (x0 <= p.X && p.X < x1 && y0 <= p.Y && p.Y < y1) expected.insert(p.Id);
      index.ForEachIn(x0, x1, y0, y1, [&](std::int32_t id) { found.insert(id); });
      ASSERT_EQ(found, expected) << "rectangle " << x0 << ".." << x1 << " x " << y0 << ".." << y1;
    }
  }
}

std::vector<Vertex> Wavy(double cx, double cy, double r, int count, double amplitude, int waves,
                         bool to_lattice) {
  std::vector<Vertex> v;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * std::numbers::pi * k / count;
    const double radius = r * (1 + amplitude * std::sin(waves * a));
    double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    if (to_lattice) x = std::round(x), y = std::round(y);
    v.push_back({x, y});
  }
  return v;
}

// Teeth that each span the whole height: every band would hold every tooth.
std::vector<Vertex> Comb(int teeth, double height) {
  std::vector<Vertex> v;
  for (int k = 0; k < teeth; ++k) {
    v.push_back({2.0 * k, 0});
    v.push_back({2.0 * k + 1, height});
  }
  v.push_back({2.0 * teeth, -1});
  v.push_back({0, -1});
  return v;
}

enum class Bands { kOne, kMany, kAny };

TEST(EdgeBuckets, AgreeWithTheFullWalkAndStayWithinTwoEntriesPerEdge) {
  struct Case {
    const char* name;
    std::vector<Vertex> outline;
    Bands bands;
  } cases[] = {
      {"wavy ring", Wavy(0, 0, 100, 400, 0.1, 13, false), Bands::kMany},
      {"wavy ring on the lattice", Wavy(0, 0, 30, 300, 0.2, 9, true), Bands::kMany},
      {"comb of tall teeth", Comb(40, 50), Bands::kOne},
      {"square with horizontal runs",
       {{0, 0},
        {1, 0},
        {2, 0},
        {3, 0},
        {3, 1},
        {3, 2},
        {3, 3},
        {2, 3},
        {1, 3},
        {0, 3},
        {0, 2},
        {0, 1}},
       Bands::kAny},
  };
  std::mt19937_64 rng(5);
  for (const Case& c : cases) {
    const std::int32_t high = static_cast<std::int32_t>(c.outline.size()) - 1;
    double min_y = c.outline[0].Y, max_y = min_y, min_x = c.outline[0].X, max_x = min_x;
    for (const Vertex& v : c.outline) {
      min_y = std::min(min_y, v.Y), max_y = std::max(max_y, v.Y);
      min_x = std::min(min_x, v.X), max_x = std::max(max_x, v.X);
    }
    EdgeBuckets bands;
    bands.Build(c.outline.data(), high, min_y, max_y);
    if (c.bands != Bands::kAny) {
      EXPECT_EQ(bands.Bands() > 1, c.bands == Bands::kMany) << c.name << ": " << bands.Bands();
    }
    EXPECT_LE(bands.Entries(), 2 * c.outline.size()) << c.name;
    std::vector<Vertex> probes = c.outline;  // every vertex height and position
    for (int k = 0; k < 2000; ++k) {
      const double x = min_x + (max_x - min_x) * static_cast<double>(rng() % 1001) / 1000;
      const double y = min_y + (max_y - min_y) * static_cast<double>(rng() % 1000) / 1000;
      probes.push_back({x, y});
    }
    for (const Vertex& p : probes) {
      if (!(min_y <= p.Y && p.Y < max_y)) continue;
      ASSERT_EQ(bands.Contains(p.X, p.Y), PointInVertices(p.X, p.Y, c.outline.data(), high))
          << c.name << " at " << p.X << "," << p.Y;
    }
  }
}

// --- Fast and plain steps agree on random levels ----------------------------------------

using Rng = std::mt19937_64;

int Int(Rng& rng, int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); }
double Real(Rng& rng, double lo, double hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng);
}

// Few distinct values: points on edges and vertices, shared heights, horizontal edges,
// duplicates, polygons of 0, 1 and 2 vertices.
std::vector<polygon> LatticeLevel(Rng& rng) {
  std::vector<polygon> p;
  const int n = Int(rng, 2, 40), grid = Int(rng, 2, 10);
  for (int k = 0; k < n; ++k) {
    if (!p.empty() && Int(rng, 0, 5) == 0) {
      p.push_back(p[Int(rng, 0, static_cast<int>(p.size()) - 1)]);
      continue;
    }
    std::vector<Vertex> v(Int(rng, 0, 9));
    for (Vertex& x : v)
      x = {static_cast<double>(Int(rng, 0, grid)), static_cast<double>(Int(rng, 0, grid))};
    p.push_back(Poly(v));
  }
  return p;
}

// A large wavy outline around a grid of islands with holes and islands in those, first vertices
// often at the heights of the outline's vertices; large enough to use the edge bands.
std::vector<polygon> NestedLevel(Rng& rng) {
  std::vector<polygon> p;
  const bool lattice = Int(rng, 0, 1) == 1;
  p.push_back(Poly(Wavy(50, 50, 80, Int(rng, 32, 400), 0.05, Int(rng, 3, 20), lattice)));
  const int cells = Int(rng, 1, 6);
  for (int cx = 0; cx < cells; ++cx) {
    for (int cy = 0; cy < cells; ++cy) {
      double x0 = 10 + 80.0 * cx / cells, y0 = 10 + 80.0 * cy / cells;
      double size = 80.0 / cells;
      for (int depth = 0; depth < Int(rng, 0, 4); ++depth) {
        const double inset = size * Real(rng, 0, 0.3);
        x0 += inset, y0 += inset, size -= 2 * inset;
        if (lattice) x0 = std::floor(x0), y0 = std::floor(y0);
        const int m = Int(rng, 3, 60);
        std::vector<Vertex> v =
            Wavy(x0 + size / 2, y0 + size / 2, size / 2, m, 0.1, Int(rng, 1, 5), lattice);
        std::rotate(v.begin(), v.begin() + Int(rng, 0, m - 1), v.end());
        p.push_back(Poly(v));
      }
    }
  }
  return p;
}

// Outlines whose edges are all tall, against many points at their vertex heights.
std::vector<polygon> CombLevel(Rng& rng) {
  std::vector<polygon> p;
  p.push_back(Poly(Comb(Int(rng, 16, 80), Int(rng, 1, 30))));
  p.push_back(Poly(Wavy(20, 5, 30, Int(rng, 32, 100), 0.3, 7, true)));
  const polygon comb = p[0];
  for (int k = 0; k < Int(rng, 4, 60); ++k) {
    const Vertex& at = comb.Vertices[Int(rng, 0, comb.VertexHigh)];
    const double x = Int(rng, 0, 2) == 0 ? at.X : at.X + Real(rng, -2, 2);
    p.push_back(Poly({{x, at.Y}, {x + 1, at.Y + 1}, {x, at.Y + 2}}));
  }
  return p;
}

// One outline around well over a thousand islands, so that its points are shared out among the
// threads rather than tested on one; some islands hold others, some first vertices lie on the
// outline's edges and at its vertex heights.
std::vector<polygon> CrowdedLevel(Rng& rng) {
  std::vector<polygon> p;
  const bool lattice = Int(rng, 0, 1) == 1;
  const std::vector<Vertex> outline = Wavy(50, 50, 60, Int(rng, 32, 300), 0.05, 9, lattice);
  p.push_back(Poly(outline));
  for (int k = 0; k < 1100; ++k) {
    double x = Real(rng, 5, 95), y = Real(rng, 5, 95);
    if (Int(rng, 0, 9) == 0) {
      const Vertex& at = outline[Int(rng, 0, static_cast<int>(outline.size()) - 1)];
      x = at.X, y = at.Y;
    }
    if (lattice) x = std::floor(x), y = std::floor(y);
    const double size = Real(rng, 0.5, 4);
    p.push_back(Square(x, y, x + size, y + size));
    if (Int(rng, 0, 3) == 0) p.push_back(Square(x + 0.1, y + 0.1, x + size / 2, y + size / 2));
  }
  return p;
}

// Maps every coordinate through x * scale + offset, which brings tiny, huge and poorly
// conditioned values.
void Transform(std::vector<polygon>& level, double scale, double offset_x, double offset_y) {
  for (polygon& p : level)
    for (Vertex& v : p.Vertices) v = {v.X * scale + offset_x, v.Y * scale + offset_y};
}

// Points a few units in the last place around the bounding box of a random polygon, where the
// box pruning has to leave the verdict to the crossing test.
void AddPointsAtBoxEdges(Rng& rng, std::vector<polygon>& level) {
  const std::size_t n = level.size();
  for (int t = 0; t < 6; ++t) {
    const polygon& q = level[Int(rng, 0, static_cast<int>(n) - 1)];
    if (q.Vertices.empty()) continue;
    double min_x = q.Vertices[0].X, max_x = min_x, min_y = q.Vertices[0].Y, max_y = min_y;
    for (const Vertex& v : q.Vertices) {
      min_x = std::min(min_x, v.X), max_x = std::max(max_x, v.X);
      min_y = std::min(min_y, v.Y), max_y = std::max(max_y, v.Y);
    }
    double x = Int(rng, 0, 1) ? min_x : max_x;
    double y = q.Vertices[Int(rng, 0, static_cast<int>(q.Vertices.size()) - 1)].Y;
    if (Int(rng, 0, 3) == 0) y = Int(rng, 0, 1) ? min_y : max_y;
    for (int ulps = Int(rng, -3, 3); ulps != 0; ulps += ulps > 0 ? -1 : 1)
      x = std::nextafter(x, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
    level.push_back(Poly({{x, y}}));
  }
}

TEST(Nesting, FastAndPlainStepsGiveIdenticalModels) {
  struct Scaling {
    double scale, offset_x, offset_y;
  } const scalings[] = {{1, 0, 0},     {1e-3, 1e15, -1e15}, {1e-300, 0, 0}, {4e-321, 0, 0},
                        {1e300, 0, 0}, {1.0 / 3, 1e8, 7},   {-1, 0, 0},     {1e-9, 0.1, 0.3}};
  std::vector<polygon> (*const generators[])(Rng&) = {LatticeLevel, NestedLevel, CombLevel};
  int banded_polygons = 0;
  for (std::uint64_t seed = 1; seed <= 240; ++seed) {
    Rng rng(seed);
    std::vector<polygon> level = generators[seed % 3](rng);
    const Scaling& s = scalings[(seed / 3) % 8];
    Transform(level, s.scale, s.offset_x, s.offset_y);
    AddPointsAtBoxEdges(rng, level);
    // Vertices beyond VertexHigh are not part of the polygon and must not be read.
    for (polygon& p : level) {
      if (Int(rng, 0, 7) == 0) p.Vertices.push_back({std::nan(""), -HUGE_VAL});
    }
    std::shuffle(level.begin(), level.end(), rng);
    for (const polygon& p : level) banded_polygons += p.VertexHigh >= 32 ? 1 : 0;
    LevelModel fast = Level(level), threaded = Level(level), plain = Level(level);
    ComputeNesting(fast);
    ComputeNesting(threaded, static_cast<unsigned>(1 + seed % 5));
    ComputeNestingNaive(plain);
    ExpectSameModel(fast, plain, "seed " + std::to_string(seed));
    ExpectSameModel(
        threaded, plain,
        "seed " + std::to_string(seed) + " on " + std::to_string(1 + seed % 5) + " threads");
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(banded_polygons, 100) << "the levels should exercise the edge bands";
}

// An outline with more candidate points than one thread is left to test alone: its points are
// shared out among the threads, and the counts must still be exactly those of the plain loop.
TEST(Nesting, ThreadedStepMatchesOnCrowdedLevels) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    Rng rng(seed);
    std::vector<polygon> level = CrowdedLevel(rng);
    std::shuffle(level.begin(), level.end(), rng);
    LevelModel plain = Level(level);
    ComputeNestingNaive(plain);
    for (const unsigned threads : {2u, 7u}) {
      LevelModel threaded = Level(level);
      ComputeNesting(threaded, threads);
      ExpectSameModel(threaded, plain,
                      "seed " + std::to_string(seed) + " on " + std::to_string(threads));
      if (HasFatalFailure()) return;
    }
  }
}

// --- Giving up at a deadline ----------------------------------------------------------------

using Clock = std::chrono::steady_clock;

Deadline Passed() { return Deadline::At(Clock::now() - std::chrono::seconds(1)); }
Deadline Far() { return Deadline::At(Clock::now() + std::chrono::hours(1)); }

// n squares around one centre: each contains every smaller one, n * (n - 1) / 2 containments.
std::vector<polygon> NestedSquares(int n, bool innermost_first) {
  std::vector<polygon> squares;
  for (int k = 0; k < n; ++k) {
    const double half = innermost_first ? k + 1 : n - k;
    squares.push_back(Square(-half, -half, half, half));
  }
  return squares;
}

TEST(NestingDeadline, OneThatDoesNotPassChangesNothing) {
  Rng rng(3);
  const std::vector<std::vector<polygon>> levels = {CrowdedLevel(rng), NestedSquares(300, true)};
  for (std::size_t l = 0; l < levels.size(); ++l) {
    LevelModel plain = Level(levels[l]);
    ComputeNesting(plain, 1);
    for (const unsigned threads : {1u, 4u}) {
      LevelModel limited = Level(levels[l]);
      ComputeNesting(limited, threads, Far());
      ExpectSameModel(limited, plain, "level " + std::to_string(l));
      if (HasFatalFailure()) return;
    }
  }
}

// Far more crossing tests than one check's worth on every thread: each thread gives up at its
// first check, in the middle of the counting, and the step ends only once all have stopped. The
// counts are not written before they are complete, so the model is as it was.
TEST(NestingDeadline, APassedOneStopsTheCountingOnEveryThreadLeavingTheModel) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const LevelModel before = Level(NestedSquares(3000, false));
    LevelModel m = before;
    const std::optional<std::size_t> running = RunningThreads();
    try {
      ComputeNesting(m, threads, Passed());
      ADD_FAILURE() << "not stopped";
    } catch (const TimeLimitReached& e) {
      EXPECT_STREQ(e.Doing(), "nesting the polygons");
    }
    EXPECT_EQ(RunningThreads(), running) << "a thread of the step is still running";
    ExpectSameModel(m, before, "after the stop");
  }
}

// Counts in reverse order make a pass of the ordering for every polygon; stopped among them,
// the polygons are partly ordered but every one is still there.
TEST(NestingDeadline, APassedOneStopsTheOrderingWithEveryPolygonKept) {
  std::vector<std::int32_t> counts(20000);
  for (std::size_t k = 0; k < counts.size(); ++k)
    counts[k] = static_cast<std::int32_t>(counts.size() - k);
  std::vector<polygon> polygons = Tagged(counts);
  try {
    ExchangeSortByNesting(polygons, static_cast<std::int32_t>(counts.size()) - 1, Passed());
    ADD_FAILURE() << "not stopped";
  } catch (const TimeLimitReached& e) {
    EXPECT_STREQ(e.Doing(), "ordering the polygons by nesting");
  }
  std::vector<bool> seen(counts.size(), false);
  bool sorted = true;
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    const auto tag = static_cast<std::size_t>(polygons[k].Vertices[0].X);
    ASSERT_LT(tag, seen.size());
    EXPECT_FALSE(seen[tag]) << "polygon " << tag << " twice";
    seen[tag] = true;
    EXPECT_EQ(polygons[k].Nesting, counts[tag]) << "a record was torn apart";
    if (k > 0 && polygons[k - 1].Nesting > polygons[k].Nesting) sorted = false;
  }
  EXPECT_FALSE(sorted) << "stopped after the end rather than in the middle";
}

}  // namespace
}  // namespace velmora
