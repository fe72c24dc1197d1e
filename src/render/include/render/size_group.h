// The size group without its controls: the scale and the texts of the width and height fields,
// and what an edit of one field does to them. The window realises the same chain with its own
// fields, whose text writes run their change handlers; a front end without fields, or a test,
// takes it from here.
#pragma once

#include <string>
#include <string_view>

#include "render/map_scale.h"

namespace velmora {

enum class SizeField { Width, Height };

struct SizeGroup {
  double Scale = kDefaultScale;
  std::string Width;  // the texts the two fields show
  std::string Height;
};

// The user's edit of `field` to `text`, and what follows it: the text read with ScaleForText,
// both fields rewritten to SizeText from the scale that stands at each write, width first, and
// the edited field's rewrite, where it changes that field's text, read again at once before the
// writes after it. So a size above the limit can warn twice, and the height written after a
// width's second reading shows that reading's scale. An empty text only empties the field.
// Errors are those of ScaleForText and SizeText; `sizes` then holds what was written before.
void EnterSize(SizeGroup& sizes, SizeField field, std::string_view text, double level_width,
               double level_height, const ScaleWarning& warn);

}  // namespace velmora
