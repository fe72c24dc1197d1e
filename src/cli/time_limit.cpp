/*
 * Carries a time limit from typed text to seconds, to a Deadline, and to the message for an input
 * given up.
 */
#include "time_limit.h"

#include <charconv>
#include <cmath>

namespace velmora::cli {
namespace {

// Nanoseconds of a steady clock reach about 292 years; this stays well inside.
constexpr double kLongestLimit = 1e9;

}  // namespace

std::optional<double> ParseTimeLimit(std::string_view text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds <= 0)
    return std::nullopt;
  return seconds;
}

Deadline DeadlineOf(std::chrono::steady_clock::time_point start, std::optional<double> seconds) {
  // Tested before the cast, which would overflow: 1e10 seconds are 1e19 nanoseconds, beyond a
  // signed 64-bit count. The negated comparison sends NaN here too.
  if (!seconds || !(*seconds < kLongestLimit)) return {};
  using Clock = std::chrono::steady_clock;
  return Deadline::At(start + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(*seconds)));
}

std::string GaveUpText(double seconds, std::string_view doing) {
  char number[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same value, so
  // 0.8 prints as "0.8".
  const auto [end, ec] = std::to_chars(number, number + sizeof number, seconds);
  return "gave up after " + std::string(number, ec == std::errc() ? end : number) +
         " s: still " + std::string(doing) + "; --time-limit SECONDS allows more";
}

}  // namespace velmora::cli
