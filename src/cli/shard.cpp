/*
 * Reads a shard typed as K/N and assigns paths to shards by hash. No state is kept: the shard
 * follows from the path's text and the count alone, so separate runs agree without exchanging
 * anything.
 */
#include "shard.h"

#include <algorithm>
#include <charconv>

#include "platform/path_text.h"

namespace velmora::cli {
namespace {

std::optional<std::uint64_t> Decimal(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), digit)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only digits get this far, so what still fails here is a number too large for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto index = Decimal(text.substr(0, slash));
  const auto count = Decimal(text.substr(slash + 1));
  // 3/4 passes and 4/4 does not, as K counts from 0. In 1/2/3 the count would be "2/3", which
  // Decimal refuses.
  if (!index || !count || *count == 0 || *index >= *count) return std::nullopt;
  return Shard{*index, *count};
}

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::uint64_t ShardOf(const std::filesystem::path& relative, std::uint64_t count) {
  std::string key = Utf8OfPath(relative);
  constexpr auto kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  if constexpr (kSeparator != '/') std::replace(key.begin(), key.end(), kSeparator, '/');
  return Fnv1a64(key) % count;
}

}  // namespace velmora::cli
