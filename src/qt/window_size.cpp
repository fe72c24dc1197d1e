/*
 * Finds the smallest accepted width and height by asking FormCanResize about one pixel more or
 * less at a time, starting from the form's current size.
 */
#include "window_size.h"

namespace velmora {
namespace {

bool Accepted(TVelmora& form, std::int32_t width, std::int32_t height) {
  bool resize = true;
  form.FormCanResize(width, height, resize);
  return resize;
}

// The smallest value accepted along one dimension; at most a few thousand probes either way.
template <typename Probe>
std::int32_t Smallest(std::int32_t start, Probe accepted) {
  constexpr std::int32_t kLimit = 1 << 14;
  std::int32_t v = start;
  // A refused start climbs to the first accepted value or gives up at kLimit; an accepted one
  // descends until the next value down is refused or 0 is reached.
  if (!accepted(v)) {
    while (v < kLimit && !accepted(v)) ++v;
    return v;
  }
  while (v > 0 && accepted(v - 1)) --v;
  return v;
}

}  // namespace

OuterSize MinimumOuterSize(TVelmora& form) {
  const std::int32_t w = form.Width(), h = form.Height();
  OuterSize size;
  size.Width = Smallest(w, [&](std::int32_t x) { return Accepted(form, x, h); });
  size.Height = Smallest(h, [&](std::int32_t y) { return Accepted(form, w, y); });
  return size;
}

OuterSize DesignFrame(const TVelmora& form) {
  return {form.Width() - form.ClientWidth(), form.Height() - form.ClientHeight()};
}

}  // namespace velmora
