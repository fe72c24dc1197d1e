// Where velmora-render finds the level a replay is drawn over when none is given: the file the
// replay names (version 131), or the first level file whose identifier it holds (version 120),
// beside the replay and then in the folder of levels the user names. Every candidate must pass
// the window's identifier test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/open_replay.h"

namespace velmora::cli {

struct LevelTried {
  std::filesystem::path Path;
  LevelMatch Match;
};

struct LevelSearch {
  std::optional<std::filesystem::path> Level;  // the first that matched
  // Nothing matched, but a file of the name the replay holds was there: the first, and why.
  std::optional<LevelTried> Tried;
};

// The replay's folder, then `levels` when it is given.
std::vector<std::filesystem::path> SearchFolders(const OpenedReplay& replay,
                                                 const std::string& levels);

// Version 131: in each folder, the file of the stored name in any letter case (FindNamedLevelIn).
LevelSearch FindLevelByName(const OpenedReplay& replay,
                            const std::vector<std::filesystem::path>& folders);

// Version 120, which holds no name: in each folder, its ".lev" files (any letter case) in name
// order, the first that passes the test. Tried stays empty.
LevelSearch FindLevelById(const OpenedReplay& replay,
                          const std::vector<std::filesystem::path>& folders);

// Why no level was found, after the replay's name and ": ". batch: the advice is --levels, as a
// batch takes no LEVEL.
std::string NoLevelFound(const OpenedReplay& replay, const std::string& levels, bool batch);

}  // namespace velmora::cli
