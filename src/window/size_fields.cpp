// The size group: the default scale, or a width or height typed in pixels from which the scale
// follows, limited to 24 pixels per unit.
#include <optional>

#include "render/map_scale.h"
#include "request/window_texts.h"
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

// A change handler acts only on the user's own change of its field, or on its rewrite of that
// field, which runs it again from inside the write while the field still has the focus. The
// scale rule itself is the core's.
void TVelmora::WidthEditChange() {
  if (!WidthEdit.Focused()) return;
  TakeTypedSize(WidthEdit, Level.LevelWidth);
}

void TVelmora::HeightEditChange() {
  if (!HeightEdit.Focused()) return;
  TakeTypedSize(HeightEdit, Level.LevelHeight);
}

void TVelmora::TakeTypedSize(const Edit& field, double extent) {
  const auto warn = [this] { desktop_.ShowMessage(request::kScaleTooLarge); };
  const std::optional<double> scale = ScaleForText(field.Text(), extent, warn);
  if (!scale) return;
  Scale = *scale;
  WriteSizeFields();
}

}  // namespace velmora
