// How far the map's view is magnified: a view setting only; the map's bitmap, its size and the
// saved file stay as drawn. Steps of a half below 1:1 and whole multiples above it, so every
// bitmap pixel is shown as the same number of screen pixels (nearest neighbour).
#pragma once

#include <cstddef>

namespace velmora {

class MapZoom {
 public:
  // The view's factor: 1/8, 1/4, 1/2, 1, 2, 3, 4, 6, 8, 12 or 16.
  double Factor() const;
  bool IsOneToOne() const;

  // A turn of the mouse wheel, in Qt's and Windows' eighths of a degree: 120 is one notch of an
  // ordinary wheel and one step, away from the user magnifying. Finer turns (touchpads) add up
  // to whole steps. Returns whether the factor changed; at the limits it stays.
  bool Wheel(int delta);

  // Steps up (positive) or down, stopping at the limits. Returns whether the factor changed.
  bool Step(int steps);

  // Back to 1:1. Returns whether the factor changed.
  bool Reset();

 private:
  std::size_t index_ = kOneToOne;
  int pending_ = 0;  // a wheel turn short of a step
  static constexpr std::size_t kOneToOne = 3;
};

}  // namespace velmora
