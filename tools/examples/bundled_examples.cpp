/*
 * Builds a fixed set of example levels, replays and an LGR in memory and writes them to a folder.
 * Small shape helpers make polygons, the example functions combine them into descriptions,
 * BundledExamples turns each description into bytes with the writer for its format, and
 * WriteBundledExamples puts the bytes on disk. The content comes from constants, and each replay
 * takes its identifier from the function that builds its level, so the pair stays matched.
 */
#include "examples/bundled_examples.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "examples/lgr_writer.h"

namespace velmora::samples {
namespace {

// A wavy ring of 36 points around (cx, cy), its radius swinging by `wobble` every four points.
// The circle is stepped by a fixed rotation using only products and sums, one per statement, so
// the committed examples come out bit for bit the same with every compiler and library.
polygon Ring(double cx, double cy, double rx, double ry, double wobble) {
  constexpr double kCos10 = 0.98480775301220802;  // the rotation by 10 degrees
  constexpr double kSin10 = 0.17364817766693033;
  constexpr double kSwing[4] = {0, 1, 0, -1};
  polygon p;
  double u = 1, v = 0;
  for (int k = 0; k < 36; ++k) {
    // With wobble 0.1 the factor runs 1, 1.1, 1, 0.9. The 36 points hold nine full rounds of it,
    // so the ring closes without a break in the pattern.
    const double r = 1 + wobble * kSwing[k % 4];
    const double dx = rx * r;
    const double dy = ry * r;
    const double px = dx * u;
    const double py = dy * v;
    p.Vertices.push_back({cx + px, cy + py});
    // All four products are taken from the old u and v before either is replaced; otherwise v
    // would be turned with a u that is already new.
    const double uc = u * kCos10;
    const double vs = v * kSin10;
    const double us = u * kSin10;
    const double vc = v * kCos10;
    u = uc - vs;
    v = us + vc;
  }
  p.VertexHigh = 35;
  return p;
}

polygon Outline(std::vector<Vertex> points) {
  polygon p;
  // VertexHigh is the index of the last point, so four points give 3. The size is read before the
  // move, which leaves `points` without a dependable size.
  p.VertexHigh = static_cast<std::int32_t>(points.size()) - 1;
  p.Vertices = std::move(points);
  return p;
}

LevelObject Object(std::int32_t kind, double x, double y, std::int32_t gravity = 0) {
  LevelObject o;
  o.Kind = kind;
  o.Gravity = gravity;
  o.X = x;
  o.Y = y;
  return o;
}

// A box whose bottom edge is a row of hills, walked clockwise from the top left.
polygon HillyBox(double left, double top, double right, double bottom, double step, double hill) {
  std::vector<Vertex> v = {{left, top}, {right, top}, {right, bottom}};
  constexpr double kRise[4] = {0, 0.5, 1, 0.5};
  // k starts at 1 because the bottom right corner already stands for rise 0. With bottom 36 and
  // hill 4 the next points lie at 34, 32, 34 and 36; Y points down, so a smaller value is higher.
  int k = 1;
  // Stopping half a step short of `left` keeps rounding from adding a point on top of the corner
  // pushed below. From 60 to -60 by 5 the last hill point is at -55.
  for (double x = right - step; x > left + step / 2; x -= step, ++k)
    v.push_back({x, bottom - hill * kRise[k % 4]});
  v.push_back({left, bottom});
  return Outline(std::move(v));
}

// The bike's frames along straight runs between waypoints (level coordinates, Y down), turned
// into the replay's axes (Y up).
std::vector<ReplayFrame> Ride(const std::vector<Vertex>& waypoints, int frames_per_run) {
  std::vector<ReplayFrame> frames;
  for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
    const Vertex a = waypoints[i], b = waypoints[i + 1];
    // A run gives its start but not its end, which the next run supplies, so a shared waypoint is
    // not doubled. The last waypoint is added after the loops: seven waypoints at 30 frames make 6
    // x 30 + 1 = 181 frames.
    for (int f = 0; f < frames_per_run; ++f) {
      const double t = static_cast<double>(f) / frames_per_run;
      const double x = a.X + (b.X - a.X) * t;
      const double y = a.Y + (b.Y - a.Y) * t;
      frames.push_back({static_cast<float>(x), static_cast<float>(-y)});
    }
  }
  // The list must hold at least one waypoint, since back() needs an element.
  frames.push_back(
      {static_cast<float>(waypoints.back().X), static_cast<float>(-waypoints.back().Y)});
  return frames;
}

PcxImage Pattern(std::uint16_t width, std::uint16_t height, std::uint8_t seed) {
  PcxImage image;
  image.Width = width;
  image.Height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 13 + seed) % 256));
  for (int i = 0; i < 768; ++i)
    image.Palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 5 + seed) % 256);
  return image;
}

}  // namespace

LevelDescription NestedExample() {
  LevelDescription level;
  level.Title = "\xCF\xF0\xE8\xEC\xE5\xF0";  // "Пример" in Windows-1251
  level.Identifier = 1165001;
  level.Polygons = {
      HillyBox(-60, -40, 60, 36, 5, 4),  // the sky
      Ring(-28, -4, 22, 16, 0.08),       // a ground island
      Ring(-28, -4, 14, 10, 0.06),       // a cave in it
      Ring(-28, -4, 7, 5, 0.05),         // a rock in the cave
      Ring(-28, -4, 3, 2, 0),            // a pocket of air in the rock
      Ring(28, 0, 20, 14, 0.1),          // a second island
      Ring(20, 0, 6, 6, 0.05),           // with two caves
      Ring(37, 0, 6, 6, 0.05),
      Outline({{-45, -22}, {-10, -22}, {-10, -21}, {-45, -21}}),  // grass, not part of the map
  };
  // One flag for each polygon, in the same order; the single 1 belongs to the grass outline.
  level.Flags = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  level.Objects = {
      Object(4, -50, 28),    Object(1, 50, 28),      Object(1, 37, 0),     Object(3, 0, 25),
      Object(3, -28, -12),   Object(2, -10, -32, 0), Object(2, 0, -32, 1), Object(2, 10, -32, 2),
      Object(2, 20, -32, 3), Object(2, 30, -32, 4),  Object(2, 20, 0, 1),  Object(2, -16, -4, 0),
      Object(2, -28, -4, 2),
  };
  return level;
}

LevelDescription AcrossExample() {
  LevelDescription level;
  level.Title = "Across demo";
  level.Identifier = 120120;
  level.Polygons = {
      Outline({{-40, -20}, {40, -20}, {40, 20}, {10, 22}, {-40, 20}}),
      Ring(0, 5, 15, 6, 0.1),
      Ring(-25, 8, 8, 4, 0.1),
  };
  level.Objects = {
      Object(4, -36, 16), Object(1, 35, 15),   Object(2, 0, -10),
      Object(2, 20, -12), Object(3, -15, -12),
  };
  return level;
}

LevelDescription AtsExample() {
  LevelDescription level;
  level.Title = "Early layout";
  level.Identifier = 30303;
  level.Polygons = {
      Outline({{-30, -20}, {30, -20}, {30, 20}, {5, 20}, {0, 12}, {-5, 20}, {-30, 20}}),
      Outline({{-20, -5}, {20, -5}, {20, 0}, {-20, 0}}),
      Outline({{-12, -4}, {-8, -4}, {-8, -1}, {-12, -1}}),
      Outline({{-29, 19}, {29, 19}}),  // flagged 1: stepped over
  };
  level.Flags = {0, 0, 0, 1};
  level.Objects = {
      Object(4, -25, 17),     Object(1, 25, 17),      Object(3, 0, -12),
      Object(2, -20, -12, 0), Object(2, -10, -12, 1), Object(2, 10, -12, 2),
      Object(2, 15, 10, 3),   Object(2, 20, -12, 4),  Object(2, -10, -2, 0),
  };
  return level;
}

GridDescription GridExample() {
  GridDescription grid;
  for (int r = 95; r <= 100; ++r)
    for (int c = 0; c <= 100; ++c) grid.Set(r, c);  // the floor
  for (int r = 70; r <= 72; ++r)
    for (int c = 20; c <= 40; ++c) grid.Set(r, c);  // a platform
  // Row 80 is a single cell at column 74, and each row below gains one on both sides, until row 94
  // spans columns 60 to 88 on top of the floor.
  for (int r = 80; r <= 94; ++r)
    for (int c = 74 - (r - 80); c <= 74 + (r - 80); ++c) grid.Set(r, c, 255);  // a hill
  for (int c = 5; c <= 95; c += 6) grid.Set(50, c);                            // stepping stones
  grid.Set(50, 100);  // one cell on the edge
  grid.Set(30, 45, 7);
  grid.Set(30, 46, 7);
  // Set takes row then column, while objects and the start are given x then y, with 40 to a column
  // and 31 to a row. The first object is at column 30, row 65, above the platform.
  grid.Objects = {
      {0, 30 * 40, 65 * 31}, {0, 70 * 40, 75 * 31}, {1, 50 * 40, 92 * 31},
      {1, 10 * 40, 40 * 31}, {2, 90 * 40, 60 * 31},
  };
  grid.StartX = 5 * 40;
  grid.StartY = 93 * 31;
  return grid;
}

LevelDescription Ride131Example() {
  LevelDescription level;
  level.Title = "Ride 131";
  level.Identifier = 131131;
  level.Polygons = {
      HillyBox(-80, -15, 80, 15, 4, 3),
      Ring(-30, -2, 10, 4, 0.1),
      Ring(30, -2, 10, 4, 0.1),
      Ring(30, -2, 4, 1.5, 0),
  };
  level.Objects = {
      Object(4, -75, 10), Object(1, 75, 10),     Object(2, -30, -10, 1),
      Object(2, 0, 5, 0), Object(2, 30, -10, 2), Object(3, 50, 8),
  };
  return level;
}

ReplayDescription Across120Replay() {
  ReplayDescription replay;
  replay.Version = 120;
  replay.LevelIdentifier = AcrossExample().Identifier;
  // The first waypoint is 0.85 to the right of the level's object of kind 4 at (-36, 16) and 0.6
  // above it, and the last is on its object of kind 1. If those objects move, these waypoints have
  // to move with them.
  replay.Frames =
      Ride({{-35.15, 15.4}, {-36, 0}, {-20, -5}, {0, -10}, {20, -12}, {30, 0}, {35, 15}}, 30);
  return replay;
}

ReplayDescription Ride131Replay() {
  ReplayDescription replay;
  replay.Version = 131;
  replay.LevelIdentifier = Ride131Example().Identifier;
  replay.LevelFileName = kRide131File;
  // Over the two islands, never through them.
  replay.Frames = Ride({{-74.15, 9.4},
                        {-45, 9},
                        {-42, -9},
                        {-30, -11},
                        {-18, -9},
                        {-15, 9},
                        {0, 5},
                        {15, 9},
                        {18, -9},
                        {30, -11},
                        {42, -9},
                        {45, 9},
                        {75, 10}},
                       25);
  return replay;
}

MapColors ExampleLgrColors() {
  MapColors colors;
  colors[kFlower] = MakeColor(250, 240, 60);
  colors[kApple] = MakeColor(220, 30, 30);
  colors[kKiller] = MakeColor(90, 0, 90);
  colors[kBike] = MakeColor(255, 128, 0);
  colors[kGround] = MakeColor(96, 64, 32);
  colors[kSky] = MakeColor(150, 200, 255);
  return colors;
}

std::vector<ExampleFile> BundledExamples() {
  LgrDescription lgr;
  lgr.ListEntries = 3;
  // The colours image comes second, so a reader has to get past another record to reach it.
  lgr.Images = {
      {"q1body.pcx", PcxBytes(Pattern(8, 6, 3))},
      {"qcolors.pcx", PcxBytes(QcolorsImage(ExampleLgrColors()))},
      {"qgrass.pcx", PcxBytes(Pattern(12, 4, 77))},
  };
  return {
      {kNestedFile, Pot14Bytes(NestedExample())},
      {kAcrossFile, Pot06Bytes(AcrossExample())},
      {kAtsFile, AtsBytes(AtsExample())},
      {kGridFile, GridBytes(GridExample())},
      {kRide131File, Pot14Bytes(Ride131Example())},
      {kAcross120Replay, ReplayBytes(Across120Replay())},
      {kRide131Replay, ReplayBytes(Ride131Replay())},
      {kLgrFile, LgrBytes(lgr)},
  };
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails late shows up before the test. A failed open
  // leaves the stream in error as well, so the one test covers opening, writing and closing.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A failure throws and leaves the files written so far in place; existing files of the same names
// are replaced.
std::vector<std::filesystem::path> WriteBundledExamples(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> written;
  for (const ExampleFile& file : BundledExamples()) {
    const auto path = folder / file.Name;
    WriteFileBytes(path, file.Bytes);
    written.push_back(path);
  }
  return written;
}

}  // namespace velmora::samples
