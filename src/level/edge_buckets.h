// The edges of one polygon sorted into horizontal bands by Y, so that a crossing test at height
// py walks only the edges of py's band instead of the whole outline. An edge is entered in every
// band from the band of its lower end to the band of its upper end, and the band function is
// monotone, so every edge that the line through py meets is in py's band; the bands may also
// hold edges that do not count, which the crossing test itself rejects. Parity does not depend on
// the order of the edges, so the result is that of the full crossing test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level_model.h"
#include "platform/extended.h"

namespace velmora {

class EdgeBuckets {
 public:
  // Sorts the edges of vertices[0..high] (high >= 1, coordinates finite) into bands over
  // [min_y, max_y], the outline's Y range with min_y < max_y. At most two entries per edge are
  // kept: when the edges are so tall that the bands would need more, there are fewer bands, down
  // to one band that holds every edge. The vertices must outlive the queries; the storage is
  // reused from one polygon to the next.
  void Build(const Vertex* vertices, std::int32_t high, double min_y, double max_y);

  // The even-odd crossing test of (px, py) against the polygon given to Build, for
  // min_y <= py < max_y.
  bool Contains(double px, double py) const;

  std::size_t Bands() const { return bands_; }
  std::size_t Entries() const { return edges_.size(); }

 private:
  std::size_t Band(double y) const;
  std::size_t CountEntries() const;
  void SetBands(std::size_t bands);

  const Vertex* vertices_ = nullptr;
  std::int32_t high_ = -1;
  double min_y_ = 0;
  double max_y_ = 0;
  Extended per_unit_ = 0;  // bands per level unit
  std::size_t bands_ = 0;
  std::vector<std::uint32_t> starts_;  // band b holds edges_[starts_[b] .. starts_[b + 1])
  // An edge is named by its end vertex k; it runs from vertex k - 1 (the last one for k = 0).
  std::vector<std::uint32_t> edges_;
};

}  // namespace velmora
