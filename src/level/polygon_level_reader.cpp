#include "polygon_level_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "level_counts.h"
#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {
namespace {

// Where the three layouts differ.
struct PolygonLayout {
  LevelKind kind;
  std::int64_t title_offset;
  int title_length;                   // at most this many bytes, up to the first zero
  std::int64_t polygon_count_offset;  // a double
  bool object_count_first;            // "@@^!@": the object count follows the polygon count
  bool flagged_polygons;              // an int32 flag before each vertex count; 1 is skipped
  std::int64_t least_polygon_bytes;   // the smallest polygon record
  std::int64_t object_bytes;          // one object record
  bool has_gravity;                   // an int32 gravity and 4 unread bytes after the kind
};

constexpr PolygonLayout kLayouts[] = {
    {LevelKind::Pot06, 41, 14, 100, false, false, 4, 20, false},
    {LevelKind::Ats, 43, 51, 130, true, true, 8, 28, true},
    {LevelKind::Pot14, 43, 51, 130, false, true, 8, 28, true},
};

constexpr std::int64_t kVertexBytes = 16;
constexpr std::int32_t kSkippedFlag = 1;
constexpr std::int32_t kStartKind = 4;

// The counts' names in the errors that refuse them.
constexpr const char* kPolygonCount = "polygon count";
constexpr const char* kVertexCount = "vertex count";
constexpr const char* kObjectCount = "object count";

const PolygonLayout* FindLayout(LevelKind kind) {
  for (const auto& layout : kLayouts)
    if (layout.kind == kind) return &layout;
  return nullptr;
}

void ReadTitle(ByteSource& file, const PolygonLayout& layout, LevelModel& model) {
  file.Seek(layout.title_offset);
  model.LevelTitle.clear();
  for (int i = 0; i < layout.title_length; ++i) {
    char c = 0;
    file.ReadValue(c);
    if (c == 0) break;
    model.LevelTitle.push_back(c);
  }
}

// Checks a kept polygon's vertex count before its array is sized. Besides the bytes that
// follow, the vertices kept so far may not outgrow the whole file: a skipped polygon with a
// negative count steps backwards, and without this bound the same bytes could be read into new
// polygons again and again.
void CheckVertexCount(ByteSource& file, std::int32_t n, std::int64_t stored_at,
                      std::int64_t& kept_vertex_bytes) {
  CheckNotNegative(n, kVertexCount, stored_at);
  CheckCountFits(n, kVertexBytes, file.Remaining(), kVertexCount, stored_at);
  const std::int64_t bytes = kVertexBytes * n;
  if (bytes > file.Size() - kept_vertex_bytes) ThrowCountBeyondFile(kVertexCount, n, stored_at);
  kept_vertex_bytes += bytes;
}

// The array grows as its vertices are read, a piece at a time with VertexHigh following it, so
// that a huge polygon's memory is touched only as fast as the file is read, and a read given up
// at the deadline has not first filled it all with zeros.
void ReadVertices(ByteSource& file, std::int32_t n, polygon& p, PacedCheck& pace) {
  constexpr std::size_t kPiece = PacedCheck::kStepsPerCheck;
  const auto count = static_cast<std::size_t>(n);
  p.Vertices.clear();
  p.Vertices.reserve(count);
  p.VertexHigh = -1;
  p.Nesting = 0;
  for (std::size_t done = 0; done < count;) {
    const std::size_t end = std::min(count, done + kPiece);
    pace.Step(end - done);
    p.Vertices.resize(end);
    p.VertexHigh = static_cast<std::int32_t>(end) - 1;
    for (; done < end; ++done) {
      p.Vertices[done].X = file.ReadFresh<double>();
      p.Vertices[done].Y = file.ReadFresh<double>();
    }
  }
}

void ReadPolygons(ByteSource& file, const PolygonLayout& layout, LevelModel& model,
                  const Deadline& deadline, StoredOffsets& stored) {
  // A polygon counts as a step too: a million of them without vertices take a while as well.
  PacedCheck pace(deadline, "reading the level");
  const std::int64_t stored_at = layout.polygon_count_offset;
  file.Seek(stored_at);
  const double stored_count = file.ReadFresh<double>();
  if (layout.object_count_first) file.SeekCurrent(8);
  std::int64_t kept_vertex_bytes = 0;

  if (!layout.flagged_polygons) {
    // "POT06": the list is sized to the count up front and filled in place.
    const std::int64_t count = RoundedCount(stored_count, kPolygonCount, stored_at);
    // A Range error when count - 1 does not fit 32 bits.
    HighOfCount(count, kPolygonCount, stored_at);
    CheckNotNegative(count, kPolygonCount, stored_at);
    CheckCountFits(count, layout.least_polygon_bytes, file.Remaining(), kPolygonCount, stored_at);
    model.PolygonHigh = -1;
    model.Polygons.assign(static_cast<std::size_t>(count), polygon{});
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t n_at = file.Position();
      const std::int32_t n = file.ReadFresh<std::int32_t>();
      pace.Step();
      CheckVertexCount(file, n, n_at, kept_vertex_bytes);
      stored.FirstVertex.push_back(file.Position());
      ReadVertices(file, n, model.Polygons[static_cast<std::size_t>(i)], pace);
      model.PolygonHigh = static_cast<std::int32_t>(i);
    }
    return;
  }

  // "@@^!@" and "POT14": polygons are appended as they are kept; a negative count reads none.
  model.PolygonHigh = -1;
  model.Polygons.clear();
  const std::int64_t count = RoundedCount(stored_count, kPolygonCount, stored_at);
  CheckCountFits(count, layout.least_polygon_bytes, file.Remaining(), kPolygonCount, stored_at);
  for (std::int64_t i = 0; i < count; ++i) {
    pace.Step();
    const std::int32_t flag = file.ReadFresh<std::int32_t>();
    const std::int64_t n_at = file.Position();
    const std::int32_t n = file.ReadFresh<std::int32_t>();
    if (flag == kSkippedFlag) {
      // 64-bit step; one that would land before the start fails and keeps the position.
      file.SeekCurrent(kVertexBytes * n);
      continue;
    }
    CheckVertexCount(file, n, n_at, kept_vertex_bytes);
    const std::int32_t high = CheckedInt32(static_cast<std::int64_t>(model.Polygons.size()));
    stored.FirstVertex.push_back(file.Position());
    ReadVertices(file, n, model.Polygons.emplace_back(), pace);
    model.PolygonHigh = high;
  }
}

// The object count as read: its High value and where it is stored.
struct ObjectCount {
  std::int32_t high = -1;
  std::int64_t stored_at = 0;
};

ObjectCount ReadObjectCount(ByteSource& file) {
  ObjectCount count;
  count.stored_at = file.Position();
  const double stored = file.ReadFresh<double>();
  count.high = HighOfCount(RoundedCount(stored, kObjectCount, count.stored_at), kObjectCount,
                           count.stored_at);
  return count;
}

void ReadObjects(ByteSource& file, const PolygonLayout& layout, ObjectCount stored,
                 LevelModel& model, StoredOffsets& offsets) {
  const std::int32_t object_high = stored.high;
  const std::int64_t count = static_cast<std::int64_t>(object_high) + 1;
  CheckNotNegative(count, kObjectCount, stored.stored_at);
  CheckCountFits(count, layout.object_bytes, file.Remaining(), kObjectCount, stored.stored_at);
  model.Objects.assign(static_cast<std::size_t>(count), LevelObject{});
  model.ObjectHigh = object_high;
  offsets.FirstObject = file.Position();
  offsets.ObjectBytes = layout.object_bytes;
  for (auto& object : model.Objects) {
    object.X = file.ReadFresh<double>();
    object.Y = file.ReadFresh<double>();
    object.Kind = file.ReadFresh<std::int32_t>();
    if (object.Kind == kStartKind) {
      // The sum is formed in extended precision, with the constants as extended (the quotients
      // round 0.85 and 0.6 once, as a long double literal does), then stored.
      object.X = static_cast<double>(static_cast<Extended>(object.X) + Extended(17) / 20);
      object.Y = static_cast<double>(static_cast<Extended>(object.Y) - Extended(3) / 5);
    }
    if (layout.has_gravity) {
      object.Gravity = file.ReadFresh<std::int32_t>();
      file.SeekCurrent(4);
    } else {
      object.Gravity = 0;
    }
  }
}

}  // namespace

void ReadPolygonLevel(ByteSource& file, LevelKind kind, LevelModel& model, const Deadline& deadline,
                      StoredOffsets* stored) {
  const PolygonLayout* layout = FindLayout(kind);
  if (layout == nullptr) return;
  StoredOffsets unused;
  StoredOffsets& offsets = stored != nullptr ? *stored : unused;
  offsets = {};

  ReadTitle(file, *layout, model);

  // "@@^!@" stores the object count ahead of the polygons; the objects are sized after them.
  ObjectCount objects;
  if (layout->object_count_first) {
    file.Seek(layout->polygon_count_offset + 8);
    objects = ReadObjectCount(file);
  }

  ReadPolygons(file, *layout, model, deadline, offsets);

  if (!layout->object_count_first) objects = ReadObjectCount(file);
  ReadObjects(file, *layout, objects, model, offsets);
}

}  // namespace velmora
