#include "extent.h"

#include <cmath>
#include <cstddef>

#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {
namespace {

struct Box {
  double min_x, max_x, min_y, max_y;

  void Widen(double x, double y) {
    if (x > max_x) max_x = x;
    if (x < min_x) min_x = x;
    if (y > max_y) max_y = y;
    if (y < min_y) min_y = y;
  }
};

// A NaN fails the comparison; an infinity fails the subtraction that follows. The error names
// the element and the coordinate that is not finite, X before Y.
void CheckFinite(double x, double y, ErrorElement met, std::int64_t x_at, std::int64_t y_at) {
  if (std::isfinite(x) && std::isfinite(y)) return;
  const bool bad_x = !std::isfinite(x);
  met.Real = bad_x ? x : y;
  ThrowInvalidOp(met, bad_x ? x_at : y_at);
}

double Subtract(double value, double origin) {
  return static_cast<double>(static_cast<Extended>(value) - static_cast<Extended>(origin));
}

}  // namespace

void ComputeExtentAndOrigin(LevelModel& model, const Deadline& deadline,
                            const StoredOffsets* stored) {
  const StoredOffsets none;
  const StoredOffsets& at = stored != nullptr ? *stored : none;
  // Steps are vertices, of which a large level has millions, in one polygon or many.
  PacedCheck pace(deadline, "reading the level");
  if (model.PolygonHigh < 0 || model.Polygons.empty()) ThrowRangeError({ErrorMet::NoPolygon});
  if (model.Polygons[0].VertexHigh < 0 || model.Polygons[0].Vertices.empty())
    ThrowRangeError({ErrorMet::NoFirstVertex});

  const Vertex& first = model.Polygons[0].Vertices[0];
  Box box{first.X, first.X, first.Y, first.Y};
  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) {
    const polygon& p = model.Polygons[static_cast<std::size_t>(i)];
    for (std::int32_t k = 0; k <= p.VertexHigh; ++k) {
      pace.Step();
      const Vertex& v = p.Vertices[static_cast<std::size_t>(k)];
      if (!std::isfinite(v.X) || !std::isfinite(v.Y)) {
        const auto j = static_cast<std::size_t>(i), n = static_cast<std::size_t>(k);
        CheckFinite(v.X, v.Y, {ErrorMet::Vertex, i, k}, at.Vertex(j, n, false),
                    at.Vertex(j, n, true));
      }
      box.Widen(v.X, v.Y);
    }
  }
  for (std::int32_t i = 0; i <= model.ObjectHigh; ++i) {
    const LevelObject& o = model.Objects[static_cast<std::size_t>(i)];
    const auto n = static_cast<std::size_t>(i);
    CheckFinite(o.X, o.Y, {ErrorMet::Object, -1, i}, at.Object(n, false), at.Object(n, true));
    box.Widen(o.X, o.Y);
  }

  const Extended width = static_cast<Extended>(box.max_x) - static_cast<Extended>(box.min_x) + 2;
  const Extended height = static_cast<Extended>(box.max_y) - static_cast<Extended>(box.min_y) + 2;
  // A span too wide for a double would overflow when stored; there is no overflow error of its
  // own, so it ends the read as the invalid operation the infinite size would meet later.
  if (!std::isfinite(static_cast<double>(width)) || !std::isfinite(static_cast<double>(height)))
    ThrowInvalidOp({ErrorMet::LevelTooWide});
  model.LevelWidth = static_cast<double>(width);
  model.LevelHeight = static_cast<double>(height);
  model.OriginX = static_cast<double>(static_cast<Extended>(box.min_x) - 1);
  model.OriginY = static_cast<double>(static_cast<Extended>(box.min_y) - 1);

  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) {
    polygon& p = model.Polygons[static_cast<std::size_t>(i)];
    for (std::int32_t k = 0; k <= p.VertexHigh; ++k) {
      pace.Step();
      Vertex& v = p.Vertices[static_cast<std::size_t>(k)];
      v.X = Subtract(v.X, model.OriginX);
      v.Y = Subtract(v.Y, model.OriginY);
    }
  }
  for (std::int32_t i = 0; i <= model.ObjectHigh; ++i) {
    LevelObject& o = model.Objects[static_cast<std::size_t>(i)];
    o.X = Subtract(o.X, model.OriginX);
    o.Y = Subtract(o.Y, model.OriginY);
  }
}

}  // namespace velmora
