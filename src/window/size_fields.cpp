// The size group: the default scale, or a width or height typed in pixels from which the scale
// follows, limited to 24 pixels per unit.
#include <cmath>
#include <cstdint>
#include <string>

#include "render/map_scale.h"
#include "platform/str_to_int.h"
#include "window/velmora.h"

namespace velmora {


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
  Scale = ScaleForSize(n, Level.LevelWidth);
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
  Scale = ScaleForSize(n, Level.LevelHeight);
  if (Scale > kMaxScale) {
    desktop_.ShowMessage(kScaleTooLarge);
    Scale = kMaxScale;
  }
  WriteSizeFields();
}

}  // namespace velmora
