#include "cli/map_scale.h"

#include <string>

#include "platform/errors.h"
#include "platform/rounding.h"
#include "platform/str_to_int.h"

namespace velmora::cli {
namespace {

// (n - 1) / extent with a 64-bit significand, stored as a double; n - 1 is formed exactly.
double ScaleFor(std::int32_t n, double extent) {
  const Extended numerator = static_cast<Extended>(n) - 1;
  if (extent == 0) {
    if (numerator == 0) ThrowInvalidOp();
    ThrowZeroDivide();
  }
  return static_cast<double>(numerator / static_cast<Extended>(extent));
}

}  // namespace

std::string SizeText(double extent, double scale) {
  const std::int64_t rounded = RoundProduct64(extent, scale);
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(rounded) + 1u));
}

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
    scale = LimitScale(ScaleFor(StrToInt(field), extent), warn);
    std::string rewritten = SizeText(extent, scale);
    if (rewritten == field) break;
    field = std::move(rewritten);
  }
  return scale;
}

}  // namespace velmora::cli
