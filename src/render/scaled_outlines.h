// The polygons' points on the map, scaled before any is drawn. A large level's scaling is most
// of the time between reading it and painting it, so it is shared out among threads; each
// polygon is scaled exactly as the drawing would scale it, and the error a polygon's scaling
// meets is kept until the drawing comes to that polygon, so the drawing stops where it did.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "level/level_model.h"
#include "platform/deadline.h"
#include "render/canvas.h"

namespace velmora {

class ScaledOutlines {
 public:
  // Scales polygons 0.. up to the first whose index or vertex count is out of range (the
  // drawing stops there with that error). A small level, or one whose points cannot all be
  // held, is not scaled ahead: Points then scales each polygon into `buffer` when asked. Past
  // the deadline a polygon's scaling meets TimeLimitReached, as it would any other error.
  ScaledOutlines(const LevelModel& level, double scale, std::vector<Point>& buffer,
                 const Deadline& deadline = {});
  ~ScaledOutlines();
  ScaledOutlines(const ScaledOutlines&) = delete;
  ScaledOutlines& operator=(const ScaledOutlines&) = delete;

  // Polygon i's first n points on the map (n from its VertexHigh, already checked), or the
  // error their scaling met, thrown here.
  std::span<const Point> Points(std::size_t i, std::size_t n);

 private:
  struct Free {
    void operator()(Point* p) const noexcept;
  };

  void ScaleAhead(std::size_t polygons);

  const LevelModel& level_;
  double scale_;
  std::vector<Point>& buffer_;
  Deadline deadline_;
  // Polygon i's points are ahead_[first_[i] .. first_[i + 1]); none when first_ is empty.
  std::vector<std::size_t> first_;
  std::unique_ptr<Point[], Free> ahead_;
  std::vector<std::exception_ptr> failures_;
};

}  // namespace velmora
