// The scale of the map from a size given in pixels, by the window's rule for a typed width or
// height: scale (n - 1) / extent, limited to 24 with a warning, and the field then rewritten to
// round(extent x scale) + 1, which, where it differs from what was given, is taken once more.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/map_scale.h"

namespace velmora::cli {

using ::velmora::kDefaultScale;
using ::velmora::kMaxScale;
using ::velmora::kScaleTooLarge;

// The scale that a size typed as `text` (the forms StrToInt accepts) into the field of the given
// extent leaves standing. `warn` runs each time the limit of 24 is applied. Errors: the
// conversion error for text StrToInt rejects, the division errors for an extent of 0.
double ScaleFromTypedSize(std::string_view text, double extent, const std::function<void()>& warn);

// A scale given directly: above 24 it is 24, with the warning.
double LimitScale(double scale, const std::function<void()>& warn);

}  // namespace velmora::cli
