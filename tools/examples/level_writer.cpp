/*
 * Turns a level description into the bytes of one of four binary layouts. The polygon writers
 * refuse a title that does not fit, then append every value in file order to one ByteWriter: PadTo
 * moves on to the next fixed offset, and a last PadTo brings a short file up to its least size.
 * They share the helpers for vertices, flags and long objects as far as their layouts agree. The
 * grid writer checks its cell count instead and needs no padding.
 */
#include "examples/level_writer.h"

#include <stdexcept>

#include "examples/byte_writer.h"

namespace velmora::samples {
namespace {

// Field would silently cut a longer title, so the length is checked before anything is written.
void CheckTitle(const std::string& title, std::size_t max) {
  if (title.size() > max) throw std::invalid_argument("level title longer than its field");
}

std::int32_t FlagOf(const LevelDescription& level, std::size_t i) {
  return i < level.Flags.size() ? level.Flags[i] : 0;
}

void Vertices(ByteWriter& w, const polygon& p) {
  for (const Vertex& v : p.Vertices) w.F64(v.X).F64(v.Y);
}

// Used only to reserve memory: 8 bytes for a polygon's flag and vertex count, 16 per vertex, so a
// triangle takes 56. "POT06" stores no flag and needs 4 bytes less per polygon.
std::size_t VertexBytes(const LevelDescription& level) {
  std::size_t n = 0;
  for (const polygon& p : level.Polygons) n += 8 + 16 * p.Vertices.size();
  return n;
}

// Objects of the two later layouts: X, Y, kind, gravity, and an animation number not read.
void LongObjects(ByteWriter& w, const LevelDescription& level) {
  for (const LevelObject& o : level.Objects) w.F64(o.X).F64(o.Y).I32(o.Kind).I32(o.Gravity).I32(0);
}

}  // namespace

std::string Pot06Bytes(const LevelDescription& level) {
  CheckTitle(level.Title, 14);
  ByteWriter w;
  w.Reserve(120 + VertexBytes(level) + 20 * level.Objects.size());
  // The identifier takes bytes 5 to 8, the title 41 to 54, and the polygon count starts at 100.
  w.Text("POT06").I32(level.Identifier).PadTo(41).Field(level.Title, 14).PadTo(100);
  w.F64(static_cast<double>(level.Polygons.size()));
  for (const polygon& p : level.Polygons) {
    w.I32(static_cast<std::int32_t>(p.Vertices.size()));
    Vertices(w, p);
  }
  w.F64(static_cast<double>(level.Objects.size()));
  for (const LevelObject& o : level.Objects) w.F64(o.X).F64(o.Y).I32(o.Kind);
  w.PadTo(kPot06MinSize);
  return w.Take();
}

std::string AtsBytes(const LevelDescription& level) {
  CheckTitle(level.Title, 51);
  ByteWriter w;
  w.Reserve(150 + VertexBytes(level) + 28 * level.Objects.size());
  w.Text("@@^!@").PadTo(7).I32(level.Identifier).PadTo(43).Field(level.Title, 51).PadTo(130);
  w.F64(static_cast<double>(level.Polygons.size()));
  // Both counts stand ahead of the polygons here, at 130 and 138; "POT14" keeps the object count
  // behind its last polygon.
  w.F64(static_cast<double>(level.Objects.size()));
  for (std::size_t i = 0; i < level.Polygons.size(); ++i) {
    w.I32(FlagOf(level, i)).I32(static_cast<std::int32_t>(level.Polygons[i].Vertices.size()));
    Vertices(w, level.Polygons[i]);
  }
  LongObjects(w, level);
  w.PadTo(kPot14MinSize);
  return w.Take();
}

std::string Pot14Bytes(const LevelDescription& level) {
  CheckTitle(level.Title, 51);
  ByteWriter w;
  w.Reserve(150 + VertexBytes(level) + 28 * level.Objects.size());
  w.Text("POT14").PadTo(7).I32(level.Identifier).PadTo(43).Field(level.Title, 51).PadTo(130);
  w.F64(static_cast<double>(level.Polygons.size()));
  for (std::size_t i = 0; i < level.Polygons.size(); ++i) {
    w.I32(FlagOf(level, i)).I32(static_cast<std::int32_t>(level.Polygons[i].Vertices.size()));
    Vertices(w, level.Polygons[i]);
  }
  w.F64(static_cast<double>(level.Objects.size()));
  LongObjects(w, level);
  w.PadTo(kPot14MinSize);
  return w.Take();
}

std::string GridBytes(const GridDescription& grid) {
  // The file stores no cell count, so any other number of cells would shift the object count away
  // from offset 10201.
  if (grid.Cells.size() !=
      static_cast<std::size_t>(GridDescription::kSide * GridDescription::kSide))
    throw std::invalid_argument("a grid has 101 x 101 cells");
  ByteWriter w;
  for (std::uint8_t c : grid.Cells) w.U8(c);
  w.I32(static_cast<std::int32_t>(grid.Objects.size()));
  for (const GridObject& o : grid.Objects) w.U8(o.Type).I32(o.X).I32(o.Y);
  w.I32(grid.StartX).I32(grid.StartY);
  return w.Take();
}

}  // namespace velmora::samples
