// Where a polygon level's reader found the model's elements in the file, so that an error met
// after the read (a coordinate that is not a number) can say where the element is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

struct StoredOffsets {
  std::vector<std::int64_t> FirstVertex;  // per polygon kept, where its vertex 0 is stored
  std::int64_t FirstObject = -1;
  std::int64_t ObjectBytes = 0;

  // Where a coordinate is stored, X or Y; -1 when the reader did not say.
  std::int64_t Vertex(std::size_t polygon, std::size_t k, bool y) const {
    if (polygon >= FirstVertex.size()) return -1;
    return FirstVertex[polygon] + 16 * static_cast<std::int64_t>(k) + (y ? 8 : 0);
  }
  std::int64_t Object(std::size_t i, bool y) const {
    if (FirstObject < 0) return -1;
    return FirstObject + ObjectBytes * static_cast<std::int64_t>(i) + (y ? 8 : 0);
  }
};

}  // namespace velmora
