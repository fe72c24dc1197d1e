// Checks on a level model that hold whatever a read did, errors included.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "level/level_model.h"

namespace velmora {

// Every High value names an element that exists (or -1).
inline void ExpectHighsWithinArrays(const LevelModel& model) {
  EXPECT_GE(model.PolygonHigh, -1);
  EXPECT_LT(model.PolygonHigh, static_cast<std::int64_t>(model.Polygons.size()));
  EXPECT_GE(model.ObjectHigh, -1);
  EXPECT_LT(model.ObjectHigh, static_cast<std::int64_t>(model.Objects.size()));
  EXPECT_GE(model.PathHigh, -1);
  EXPECT_LT(model.PathHigh, static_cast<std::int64_t>(model.ReplayPath.size()));
  for (std::int32_t i = 0;
       i <= model.PolygonHigh && i < static_cast<std::int32_t>(model.Polygons.size()); ++i) {
    const auto& p = model.Polygons[static_cast<std::size_t>(i)];
    EXPECT_GE(p.VertexHigh, -1) << "polygon " << i;
    EXPECT_LT(p.VertexHigh, static_cast<std::int64_t>(p.Vertices.size())) << "polygon " << i;
  }
}

}  // namespace velmora
