// The size group: the default scale, or a width or height typed in pixels from which the scale
// follows, limited to 24 pixels per unit.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/rounding.h"
#include "platform/str_to_int.h"
#include "window/velmora.h"

namespace velmora {

namespace {

constexpr const char* kScaleTooLarge =
    "Установленный масштаб необоснованно велик и может привести к неработоспособности программы";

// round(extent * scale) + 1 as the fields show it: the 64-bit value, no 32-bit check. The + 1
// wraps as 64-bit integer arithmetic does.
std::string SizeText(double extent, double scale) {
  const std::int64_t rounded = RoundProduct64(extent, scale);
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(rounded) + 1u));
}

// (n - 1) / extent with a 64-bit significand, stored as a double. n - 1 is formed exactly (a
// 32-bit subtraction would wrap for the smallest integer). 0 / 0 is the invalid operation, any
// other value over 0 the division by zero.
double ScaleFor(std::int32_t n, double extent) {
  const Extended numerator = static_cast<Extended>(n) - 1;
  if (extent == 0) {
    if (numerator == 0) ThrowInvalidOp();
    ThrowZeroDivide();
  }
  return static_cast<double>(numerator / static_cast<Extended>(extent));
}

}  // namespace

void TVelmora::WriteSizeFields() {
  // Each text from the scale that stands at its write: the width write can run the width
  // handler again, and that run can change the scale before the height is written.
  WidthEdit.SetText(SizeText(Level.LevelWidth, Scale));
  HeightEdit.SetText(SizeText(Level.LevelHeight, Scale));
}

void TVelmora::DefaultSizeClick() {
  Scale = kDefaultScale;
  WriteSizeFields();
  WidthEdit.SetEnabled(false);
  HeightEdit.SetEnabled(false);
}

void TVelmora::SetSizeClick() {
  WidthEdit.SetEnabled(true);
  HeightEdit.SetEnabled(true);
}

void TVelmora::WidthEditChange() {
  // Only the user's own change, or this handler's rewrite of the focused field, counts.
  if (!WidthEdit.Focused()) return;
  if (WidthEdit.Text().empty()) return;
  const std::int32_t n = StrToInt(WidthEdit.Text());
  Scale = ScaleFor(n, Level.LevelWidth);
  if (Scale > kMaxScale) {
    desktop_.ShowMessage(kScaleTooLarge);
    Scale = kMaxScale;
  }
  WriteSizeFields();
}

void TVelmora::HeightEditChange() {
  if (!HeightEdit.Focused()) return;
  if (HeightEdit.Text().empty()) return;
  const std::int32_t n = StrToInt(HeightEdit.Text());
  Scale = ScaleFor(n, Level.LevelHeight);
  if (Scale > kMaxScale) {
    desktop_.ShowMessage(kScaleTooLarge);
    Scale = kMaxScale;
  }
  WriteSizeFields();
}

}  // namespace velmora
