// One machine's share of a batch (--shard K/N): the inputs whose map path below the output
// folder hashes to K. The hash is FNV-1a of 64 bits over the path's UTF-8 bytes, its names
// joined by "/" on every system, before the format's extension ("pack/A.lev"), taken mod N: N
// runs with the same arguments and K = 0 ... N - 1 draw every input once, whatever the system,
// the format or the order of the files; a file added falls to one run and moves no other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cli {

struct Shard {
  std::uint64_t Index = 0;  // K, from 0
  std::uint64_t Count = 1;  // N, from 1
};

// "K/N" in decimal digits, K below N; nothing for any other text.
std::optional<Shard> ParseShard(std::string_view text);

std::uint64_t Fnv1a64(std::string_view bytes);

// The shard an input of that relative map path (before the extension) falls to, of `count`.
std::uint64_t ShardOf(const std::filesystem::path& relative, std::uint64_t count);

}  // namespace velmora::cli
