#include "window/map_zoom.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

constexpr std::array<double, 11> kFactors = {0.125, 0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 16};
constexpr int kNotch = 120;

}  // namespace

double MapZoom::Factor() const { return kFactors[index_]; }

bool MapZoom::IsOneToOne() const { return kFactors[index_] == 1.0; }

bool MapZoom::Wheel(int delta) {
  // A turn back the other way starts afresh, so a small wobble never adds to the next step.
  if ((pending_ > 0 && delta < 0) || (pending_ < 0 && delta > 0)) pending_ = 0;
  pending_ += delta;
  const int steps = pending_ / kNotch;
  pending_ -= steps * kNotch;
  return Step(steps);
}

bool MapZoom::Step(int steps) {
  const std::size_t before = index_;
  const long long last = static_cast<long long>(kFactors.size()) - 1;
  index_ = static_cast<std::size_t>(std::clamp(static_cast<long long>(index_) + steps, 0LL, last));
  return index_ != before;
}

bool MapZoom::Reset() {
  pending_ = 0;
  const bool changed = index_ != kOneToOne;
  index_ = kOneToOne;
  return changed;
}

}  // namespace velmora
