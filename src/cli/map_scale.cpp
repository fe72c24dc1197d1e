#include "map_scale.h"

#include <string>

#include "platform/str_to_int.h"

namespace velmora::cli {

double LimitScale(double scale, const std::function<void()>& warn) {
  if (scale > kMaxScale) {
    warn();
    return kMaxScale;
  }
  return scale;
}

double ScaleFromTypedSize(std::string_view text, double extent, const std::function<void()>& warn) {
  // The window's change handler: it runs on the typed text, rewrites its own field, and runs
  // again inside that rewrite whenever the rewritten text differs. The rule settles after the
  // second run (a rewrite at the limit reproduces its own text); the bound only guards it.
  std::string field(text);
  double scale = kDefaultScale;
  for (int run = 0; run < 8; ++run) {
    if (field.empty()) break;
    scale = LimitScale(ScaleForSize(StrToInt(field), extent), warn);
    std::string rewritten = SizeText(extent, scale);
    if (rewritten == field) break;
    field = std::move(rewritten);
  }
  return scale;
}

}  // namespace velmora::cli
