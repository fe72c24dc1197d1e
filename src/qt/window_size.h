// Sizes of the main window that follow from the logic's rules.
#pragma once

#include <cstdint>

#include "window/velmora.h"

namespace velmora {

struct OuterSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The smallest outer size FormCanResize accepts, found by asking it, starting from the window's
// design size. Qt has no size proposal that a window can refuse, so the window enforces this as
// its minimum size instead; each dimension is probed with the other at the design size.
OuterSize MinimumOuterSize(TVelmora& form);

// The frame the window system adds, until the real window tells: the design's own difference
// between the outer and the client size, which is also what gives the map area its designed size
// on the first resize.
OuterSize DesignFrame(const TVelmora& form);

}  // namespace velmora
