/*
 * Checks size options typed as text: ParseScale returns the number, CheckSize only a complaint.
 */
#include "size_values.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/errors.h"
#include "platform/str_to_int.h"

namespace velmora::cli {

std::optional<double> ParseScale(const std::string& text) {
  double s = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, s);
  // "1.5x" leaves ptr at the x and is refused; isfinite is needed because from_chars also reads
  // "inf" and "nan".
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(s) || s < 0) return std::nullopt;
  return s;
}

std::string CheckSize(const char* what, const std::string& text) {
  try {
    if (StrToInt(text) < 1) return std::string("Invalid ") + what + ": " + text + " (at least 1)";
  } catch (const Error& e) {
    return std::string("Invalid ") + what + ": " + e.what();
  }
  return {};
}

}  // namespace velmora::cli
