#include "examples/synthetic_level.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace velmora::samples {
namespace {

// Draws from the standard-defined engine only, so a seed gives the same level with every
// standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }  // [0, 1)
  double Between(double low, double high) { return low + (high - low) * Unit(); }
  std::int32_t Below(std::int32_t n) {  // [0, n)
    return static_cast<std::int32_t>(Unit() * n);
  }
  std::uint64_t Bits() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

// A closed wavy outline around (cx, cy): an ellipse of half-axes rx, ry whose radius swings by
// two waves of total amplitude at most `wave`. Star-shaped around its centre, so never crossing
// itself; every point lies within (1 + wave) of the ellipse and beyond (1 - wave).
polygon Blob(Random& rng, double cx, double cy, double rx, double ry, std::int32_t n, double wave) {
  const double a1 = rng.Between(0.4, 0.7) * wave;
  const double a2 = rng.Between(0.0, 1.0) * (wave - a1);
  const double k1 = 3 + rng.Below(5);
  const double k2 = 8 + rng.Below(8);
  const double p1 = rng.Between(0, 2 * std::numbers::pi);
  const double p2 = rng.Between(0, 2 * std::numbers::pi);
  const double start = rng.Between(0, 2 * std::numbers::pi);
  polygon p;
  p.Vertices.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = start + 2 * std::numbers::pi * i / n;
    const double r = 1 + a1 * std::sin(k1 * t + p1) + a2 * std::sin(k2 * t + p2);
    p.Vertices.push_back({cx + rx * r * std::cos(t), cy + ry * r * std::sin(t)});
  }
  p.VertexHigh = n - 1;
  return p;
}

// The outer sky: the box [-w/2, w/2] x [-h/2, h/2] with its four corners, and its edges pushed
// inward by a wave of at most `depth`.
polygon Outer(Random& rng, double w, double h, std::int32_t n, double depth) {
  const double perimeter = 2 * (w + h);
  const std::int32_t along = n - 4;
  const double k = 5 + rng.Below(20);
  const double phase = rng.Between(0, 2 * std::numbers::pi);
  polygon p;
  p.Vertices.reserve(static_cast<std::size_t>(n));
  const double x0 = -w / 2, y0 = -h / 2;
  // Edges in order: top (left to right), right (down), bottom (right to left), left (up).
  const double lengths[4] = {w, h, w, h};
  std::int32_t placed = 0;
  double covered = 0;
  for (int edge = 0; edge < 4; ++edge) {
    const std::int32_t count = edge == 3 ? along - placed
                                         : static_cast<std::int32_t>(std::lround(
                                               along * (covered + lengths[edge]) / perimeter)) -
                                               placed;
    const double corner_x[4] = {x0, x0 + w, x0 + w, x0};
    const double corner_y[4] = {y0, y0, y0 + h, y0 + h};
    p.Vertices.push_back({corner_x[edge], corner_y[edge]});
    for (std::int32_t i = 1; i <= count; ++i) {
      const double f = static_cast<double>(i) / (count + 1);
      const double s = (covered + f * lengths[edge]) / perimeter;
      const double in = depth * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * k * s + phase));
      double x = 0, y = 0;
      switch (edge) {
        case 0:
          x = x0 + f * w;
          y = y0 + in;
          break;
        case 1:
          x = x0 + w - in;
          y = y0 + f * h;
          break;
        case 2:
          x = x0 + w - f * w;
          y = y0 + h - in;
          break;
        default:
          x = x0 + in;
          y = y0 + h - f * h;
          break;
      }
      p.Vertices.push_back({x, y});
    }
    placed += count;
    covered += lengths[edge];
  }
  p.VertexHigh = static_cast<std::int32_t>(p.Vertices.size()) - 1;
  return p;
}

// What one island group holds: 1 the island; 2 and one hole; 3 and two holes; 4 and a small
// island in the first hole.
struct Group {
  int Members = 1;
};

}  // namespace

SyntheticShape ShapeFor(SyntheticSize size) {
  switch (size) {
    case SyntheticSize::Small: return {40, 800, 30, 100, 60};
    case SyntheticSize::Typical: return {150, 3'000, 80, 300, 150};
    case SyntheticSize::Big: return {2'000, 200'000, 1'000, 1'000, 600};
    case SyntheticSize::Huge: return {20'000, 1'000'000, 5'000, 3'000, 2'000};
  }
  return {};
}

std::optional<SyntheticSize> SyntheticSizeNamed(std::string_view name) {
  if (name == "small") return SyntheticSize::Small;
  if (name == "typical") return SyntheticSize::Typical;
  if (name == "big") return SyntheticSize::Big;
  if (name == "huge") return SyntheticSize::Huge;
  return std::nullopt;
}

LevelDescription GenerateSynthetic(const SyntheticShape& shape, std::uint64_t seed) {
  constexpr std::int32_t kMinVertices = 8;
  const std::int32_t inner = shape.Polygons - 1;
  const std::int32_t outer_vertices = std::max(16, shape.Vertices / 20);
  const std::int64_t inner_vertices = std::int64_t{shape.Vertices} - outer_vertices;
  if (inner < 1 || shape.Objects < 1 || !(shape.Width > 0) || !(shape.Height > 0) ||
      inner_vertices < std::int64_t{kMinVertices} * inner)
    throw std::invalid_argument("synthetic level shape too small");

  Random rng(seed);
  LevelDescription level;
  level.Title = "Synthetic level";
  level.Identifier = static_cast<std::int32_t>(rng.Bits() & 0x7FFFFFFF);

  // Split the inner polygons into island groups.
  std::vector<Group> groups;
  for (std::int32_t left = inner; left > 0;) {
    const int members = std::min<std::int32_t>(1 + rng.Below(4), left);
    groups.push_back({members});
    left -= members;
  }

  // Share out the vertices by polygon size: islands 1, holes 0.35, small islands 0.15.
  std::vector<double> weights;
  for (const Group& g : groups) {
    weights.push_back(1.0);
    for (int m = 1; m < g.Members; ++m) weights.push_back(m < 3 ? 0.35 : 0.15);
  }
  double total_weight = 0;
  for (double w : weights) total_weight += w;
  std::vector<std::int32_t> counts;
  std::int64_t assigned = 0;
  for (double w : weights) {
    const auto n = std::max<std::int32_t>(
        kMinVertices,
        static_cast<std::int32_t>(static_cast<double>(inner_vertices) * w / total_weight));
    counts.push_back(n);
    assigned += n;
  }
  for (std::size_t i = 0; assigned != inner_vertices; i = (i + 1) % counts.size()) {
    if (assigned < inner_vertices) {
      ++counts[i];
      ++assigned;
    } else if (counts[i] > kMinVertices) {
      --counts[i];
      --assigned;
    }
  }

  // Lay the groups out in a grid of cells inside the outer polygon's margin.
  const double margin = 0.05 * std::min(shape.Width, shape.Height);
  const double inner_w = shape.Width - 2 * margin, inner_h = shape.Height - 2 * margin;
  const auto g_count = static_cast<std::int32_t>(groups.size());
  std::int32_t cols = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(std::lround(std::sqrt(g_count * inner_w / inner_h))));
  cols = std::min(cols, g_count);
  const std::int32_t rows = (g_count + cols - 1) / cols;
  const double cell_w = inner_w / cols, cell_h = inner_h / rows;
  const double left = -shape.Width / 2 + margin, top = -shape.Height / 2 + margin;

  // The groups take a random choice of the cells, so the spare ones are spread over the level.
  std::vector<std::int32_t> cells(static_cast<std::size_t>(rows * cols));
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::int32_t>(i);
  for (std::size_t i = cells.size() - 1; i > 0; --i)
    std::swap(cells[i],
              cells[static_cast<std::size_t>(rng.Below(static_cast<std::int32_t>(i + 1)))]);

  level.Polygons.push_back(Outer(rng, shape.Width, shape.Height, outer_vertices, margin / 2));
  constexpr double kIslandWave = 0.18, kHoleWave = 0.12;
  std::size_t next = 0;
  for (std::int32_t g = 0; g < g_count; ++g) {
    const std::int32_t cell = cells[static_cast<std::size_t>(g)];
    const double cx = left + (cell % cols + 0.5) * cell_w;
    const double cy = top + (cell / cols + 0.5) * cell_h;
    // Half-axes such that the island stays within 0.4 of a cell of its centre.
    const double rx = 0.4 * cell_w / (1 + kIslandWave), ry = 0.4 * cell_h / (1 + kIslandWave);
    level.Polygons.push_back(Blob(rng, cx, cy, rx, ry, counts[next++], kIslandWave));
    const int members = groups[static_cast<std::size_t>(g)].Members;
    if (members == 1) continue;
    // Holes, in the island's own unit: centres and radii that keep them within the island's
    // least radius (1 - 0.18) and apart from each other.
    const double angle = rng.Between(0, std::numbers::pi);
    const double off = members == 2 ? rng.Between(0.0, 0.3) : 0.38;
    const double hole_r = members == 2 ? 0.35 : 0.3;
    double hole_x[2] = {off * std::cos(angle), -off * std::cos(angle)};
    double hole_y[2] = {off * std::sin(angle), -off * std::sin(angle)};
    for (int h = 0; h < std::min(members - 1, 2); ++h) {
      level.Polygons.push_back(Blob(rng, cx + rx * hole_x[h], cy + ry * hole_y[h],
                                    rx * hole_r / (1 + kHoleWave), ry * hole_r / (1 + kHoleWave),
                                    counts[next++], kHoleWave));
    }
    if (members == 4) {
      const double small = 0.45 * hole_r / (1 + kHoleWave);
      level.Polygons.push_back(Blob(rng, cx + rx * hole_x[0], cy + ry * hole_y[0], rx * small,
                                    ry * small, counts[next++], kHoleWave));
    }
  }

  // Files keep polygons in no particular order; shuffle so the nesting step has work to do.
  for (std::size_t i = level.Polygons.size() - 1; i > 0; --i) {
    const auto j = static_cast<std::size_t>(rng.Below(static_cast<std::int32_t>(i + 1)));
    std::swap(level.Polygons[i], level.Polygons[j]);
  }

  // Objects in the open sky: at the corners and edge middles of the cells, outside every island.
  std::int32_t apples = 0;
  for (std::int32_t i = 0; i < shape.Objects; ++i) {
    LevelObject o;
    if (i == 0) {
      o.Kind = 4;
    } else if (i == 1) {
      o.Kind = 1;
    } else {
      const std::int32_t r = rng.Below(20);
      o.Kind = r < 2 ? 1 : r < 8 ? 3 : 2;
    }
    if (o.Kind == 2) o.Gravity = apples++ % 5;
    const double gx = rng.Below(2 * cols + 1) * 0.5;
    const double gy = (static_cast<std::int32_t>(gx * 2) % 2 == 1 ? rng.Below(rows + 1)
                                                                  : rng.Below(2 * rows + 1) * 0.5);
    o.X = left + gx * cell_w + rng.Between(-0.08, 0.08) * cell_w;
    o.Y = top + gy * cell_h + rng.Between(-0.08, 0.08) * cell_h;
    level.Objects.push_back(o);
  }
  return level;
}

LevelDescription GenerateSynthetic(SyntheticSize size, std::uint64_t seed) {
  LevelDescription level = GenerateSynthetic(ShapeFor(size), seed);
  level.Title = size == SyntheticSize::Small     ? "Synthetic small"
                : size == SyntheticSize::Typical ? "Synthetic typical"
                : size == SyntheticSize::Big     ? "Synthetic big"
                                                 : "Synthetic huge";
  return level;
}

LevelModel ModelFromDescription(const LevelDescription& level) {
  LevelModel model;
  model.LevelTitle = level.Title;
  for (std::size_t i = 0; i < level.Polygons.size(); ++i) {
    if (i < level.Flags.size() && level.Flags[i] == 1) continue;
    polygon p;
    p.Vertices = level.Polygons[i].Vertices;
    p.VertexHigh = static_cast<std::int32_t>(p.Vertices.size()) - 1;
    model.Polygons.push_back(std::move(p));
  }
  model.PolygonHigh = static_cast<std::int32_t>(model.Polygons.size()) - 1;
  model.Objects = level.Objects;
  for (LevelObject& o : model.Objects) {
    if (o.Kind == 4) {
      o.X += 0.85;
      o.Y -= 0.6;
    }
  }
  model.ObjectHigh = static_cast<std::int32_t>(model.Objects.size()) - 1;

  bool any = false;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  auto widen = [&](double x, double y) {
    if (!any) {
      min_x = max_x = x;
      min_y = max_y = y;
      any = true;
    }
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  };
  for (const polygon& p : model.Polygons)
    for (const Vertex& v : p.Vertices) widen(v.X, v.Y);
  for (const LevelObject& o : model.Objects) widen(o.X, o.Y);
  model.LevelWidth = max_x - min_x + 2;
  model.LevelHeight = max_y - min_y + 2;
  model.OriginX = min_x - 1;
  model.OriginY = min_y - 1;
  for (polygon& p : model.Polygons)
    for (Vertex& v : p.Vertices) {
      v.X -= model.OriginX;
      v.Y -= model.OriginY;
    }
  for (LevelObject& o : model.Objects) {
    o.X -= model.OriginX;
    o.Y -= model.OriginY;
  }
  return model;
}

LevelModel SyntheticModel(SyntheticSize size, std::uint64_t seed) {
  return ModelFromDescription(GenerateSynthetic(size, seed));
}

std::string SyntheticPot14(SyntheticSize size, std::uint64_t seed) {
  return Pot14Bytes(GenerateSynthetic(size, seed));
}

}  // namespace velmora::samples
