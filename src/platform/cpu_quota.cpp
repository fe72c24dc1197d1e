/*
 * Turns a quota and a period, given in one text or in two, into a whole number of CPUs, or nothing
 * where the two do not make a usable limit.
 */
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/usable_cpus.h"

namespace velmora {
namespace {

// A whole number with nothing but blanks and a line break around it.
std::optional<std::int64_t> Number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, so "12x" is no number; a value beyond 64 bits is
  // refused through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<unsigned> CpusOf(std::optional<std::int64_t> quota,
                               std::optional<std::int64_t> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  // Rounds up, so 150000 over 100000 gives 2 and a small quota never gives 0. Testing the
  // remainder avoids adding to the quota first, which could overflow.
  const std::int64_t cpus = *quota / *period + (*quota % *period != 0 ? 1 : 0);
  if (cpus > std::numeric_limits<unsigned>::max()) return std::nullopt;
  return static_cast<unsigned>(cpus);
}

}  // namespace

std::optional<unsigned> CpusOfCpuMax(std::string_view cpu_max) {
  const std::size_t space = cpu_max.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // "max" and anything else that is not a number is no quota.
  return CpusOf(Number(cpu_max.substr(0, space)), Number(cpu_max.substr(space + 1)));
}

std::optional<unsigned> CpusOfCfsQuota(std::string_view quota_us, std::string_view period_us) {
  return CpusOf(Number(quota_us), Number(period_us));
}

}  // namespace velmora
