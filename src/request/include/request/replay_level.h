// Which level a replay is drawn over when none is given: one rule over any list of candidate
// files (those beside the replay, --levels, the files chosen on a page), so that the same files
// pair alike everywhere. Every candidate must pass the window's identifier test.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "level/open_replay.h"
#include "request/outcome.h"

namespace velmora::request {

struct LevelChoice {
  std::optional<std::filesystem::path> Level;  // the one chosen
  std::optional<Warning> Chosen;  // chosen by its identifier, not by the name the replay stores
  // Nothing chosen, but a candidate of the stored name was there: the first, and why it failed.
  std::optional<std::filesystem::path> Tried;
  LevelMatch TriedMatch;
};

// Version 131: the candidate whose name, in any letter case, is the one the replay stores and
// that passes the test; when none does, the first candidate in the order given that passes,
// with a warning naming both. Version 120, which stores no name: the first that passes.
LevelChoice FindReplayLevel(const OpenedReplay& replay,
                            std::span<const std::filesystem::path> candidates);

// The level files (KindOfPath) in the replay's folder, following links, in byte order of their
// names; none when it cannot be read.
std::vector<std::filesystem::path> LevelFilesBeside(const std::filesystem::path& replay);

}  // namespace velmora::request
