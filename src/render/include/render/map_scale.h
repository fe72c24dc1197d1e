// The scale of the map, in pixels per level unit, and the size texts that follow from it: 4.8
// by default, and from a width or height given in pixels, (n - 1) / extent, at most 24.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr double kDefaultScale = 4.8;
inline constexpr double kMaxScale = 24.0;

// Called each time a scale above 24 is replaced by 24, before the replacement takes effect.
using ScaleWarning = std::function<void()>;

// round(extent * scale) + 1 as the size fields show it: the 64-bit value, no 32-bit check. The
// + 1 wraps as 64-bit integer arithmetic does.
std::string SizeText(double extent, double scale);

// (n - 1) / extent with a 64-bit significand, stored as a double, not yet limited. n - 1 is
// formed exactly (a 32-bit subtraction would wrap for the smallest integer). 0 / 0 is the
// invalid operation, any other value over 0 the division by zero.
double ScaleForSize(std::int32_t n, double extent);

// A scale above 24 is 24, with the warning; 24 itself and anything below stand.
double LimitScale(double scale, const ScaleWarning& warn);

// One reading of a size field's text: the limited scale (n - 1) / extent for the text's integer
// n (the forms StrToInt accepts). An empty text sets nothing: nullopt. Errors: the conversion
// error for text StrToInt rejects, the division errors for an extent of 0.
std::optional<double> ScaleForText(std::string_view text, double extent, const ScaleWarning& warn);

}  // namespace velmora
