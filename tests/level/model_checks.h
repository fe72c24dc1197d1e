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
  // The size is cast to a signed type because comparing -1 with an unsigned size would turn it
  // into a huge number and fail for an empty array.
  EXPECT_LT(model.PolygonHigh, static_cast<std::int64_t>(model.Polygons.size()));
  EXPECT_GE(model.ObjectHigh, -1);
  EXPECT_LT(model.ObjectHigh, static_cast<std::int64_t>(model.Objects.size()));
  EXPECT_GE(model.PathHigh, -1);
  EXPECT_LT(model.PathHigh, static_cast<std::int64_t>(model.ReplayPath.size()));
  // A failed EXPECT does not stop the function, so the loop also checks the array's size: a
  // PolygonHigh that is too large is reported above but not used as an index.
  for (std::int32_t i = 0;
       i <= model.PolygonHigh && i < static_cast<std::int32_t>(model.Polygons.size()); ++i) {
    const auto& p = model.Polygons[static_cast<std::size_t>(i)];
    EXPECT_GE(p.VertexHigh, -1) << "polygon " << i;
    EXPECT_LT(p.VertexHigh, static_cast<std::int64_t>(p.Vertices.size())) << "polygon " << i;
  }
}

// Every field of the two models is the same, array elements beyond the High values included.
inline void ExpectSameModel(const LevelModel& a, const LevelModel& b) {
  EXPECT_EQ(a.PolygonHigh, b.PolygonHigh);
  EXPECT_EQ(a.ObjectHigh, b.ObjectHigh);
  EXPECT_EQ(a.PathHigh, b.PathHigh);
  // Doubles are compared exactly, so a mere rounding difference fails, and two NaN values count as
  // different.
  EXPECT_EQ(a.LevelWidth, b.LevelWidth);
  EXPECT_EQ(a.LevelHeight, b.LevelHeight);
  EXPECT_EQ(a.OriginX, b.OriginX);
  EXPECT_EQ(a.OriginY, b.OriginY);
  EXPECT_EQ(a.LevelTitle, b.LevelTitle);
  // Unequal sizes end this helper, though not the calling test, because the loop indexes both
  // arrays up to the size of a.
  ASSERT_EQ(a.Polygons.size(), b.Polygons.size());
  for (std::size_t i = 0; i < a.Polygons.size(); ++i) {
    const polygon& p = a.Polygons[i];
    const polygon& q = b.Polygons[i];
    EXPECT_EQ(p.VertexHigh, q.VertexHigh) << "polygon " << i;
    EXPECT_EQ(p.Nesting, q.Nesting) << "polygon " << i;
    ASSERT_EQ(p.Vertices.size(), q.Vertices.size()) << "polygon " << i;
    for (std::size_t k = 0; k < p.Vertices.size(); ++k) {
      EXPECT_EQ(p.Vertices[k].X, q.Vertices[k].X) << "polygon " << i << " vertex " << k;
      EXPECT_EQ(p.Vertices[k].Y, q.Vertices[k].Y) << "polygon " << i << " vertex " << k;
    }
  }
  ASSERT_EQ(a.Objects.size(), b.Objects.size());
  for (std::size_t i = 0; i < a.Objects.size(); ++i) {
    EXPECT_EQ(a.Objects[i].Kind, b.Objects[i].Kind) << "object " << i;
    EXPECT_EQ(a.Objects[i].Gravity, b.Objects[i].Gravity) << "object " << i;
    EXPECT_EQ(a.Objects[i].X, b.Objects[i].X) << "object " << i;
    EXPECT_EQ(a.Objects[i].Y, b.Objects[i].Y) << "object " << i;
  }
  // Equal PathHigh values do not prove equal lengths, since the array may go on beyond that index,
  // so the sizes are compared on their own.
  ASSERT_EQ(a.ReplayPath.size(), b.ReplayPath.size());
  for (std::size_t i = 0; i < a.ReplayPath.size(); ++i) {
    EXPECT_EQ(a.ReplayPath[i].X, b.ReplayPath[i].X) << "path point " << i;
    EXPECT_EQ(a.ReplayPath[i].Y, b.ReplayPath[i].Y) << "path point " << i;
  }
}

}  // namespace velmora
