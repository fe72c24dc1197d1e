/*
 * Searches folders in order for a level that matches a replay, by its stored name or by testing
 * each level file. SearchFolders sets the order, both searches stop at the first match, and
 * NoLevelFound words the failure.
 */
#include "replay_level.h"

#include <algorithm>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/cp1251.h"
#include "platform/path_text.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// The folder's ".lev" files, following links, in name order; none when it cannot be read.
std::vector<fs::path> LevelFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that cannot be opened sets ec and skips the loop; an error midway ends it and keeps
  // the files gathered so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Its own error code, so an entry whose type cannot be read is skipped without ending the
    // walk.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (LowerAscii(Utf8OfPath(it->path().extension())) == ".lev") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the first match in FindLevelById repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<fs::path> SearchFolders(const OpenedReplay& replay, const std::string& levels) {
  // A bare "a.rec" has an empty parent and becomes "."; "runs/a.rec" gives "runs".
  fs::path beside = PathFromUtf8(replay.Name()).parent_path();
  std::vector<fs::path> folders = {beside.empty() ? fs::path(".") : beside};
  if (!levels.empty()) folders.push_back(PathFromUtf8(levels));
  return folders;
}

LevelSearch FindLevelByName(const OpenedReplay& replay, const std::vector<fs::path>& folders) {
  LevelSearch search;
  for (const fs::path& folder : folders) {
    const auto named = FindNamedLevelIn(folder, replay.Header().LevelName);
    if (!named) continue;
    LevelTried tried{*named, replay.Match(*named)};
    if (tried.Match.IsMatch()) {
      search.Level = *named;
      return search;
    }
    // A file that fails the test does not end the search. Tried may therefore be set beside a
    // Level found in a later folder, so Level decides.
    if (!search.Tried) search.Tried = std::move(tried);
  }
  return search;
}

LevelSearch FindLevelById(const OpenedReplay& replay, const std::vector<fs::path>& folders) {
  LevelSearch search;
  for (const fs::path& folder : folders) {
    for (const fs::path& file : LevelFilesIn(folder)) {
      if (replay.Match(file).IsMatch()) {
        search.Level = file;
        return search;
      }
    }
  }
  return search;
}

std::string NoLevelFound(const OpenedReplay& replay, const std::string& levels, bool batch) {
  const ReplayHeader& header = replay.Header();
  std::string text =
      header.Version == kReplayVersionAcross
          ? "no level file beside it" + (levels.empty() ? "" : " or in " + levels) +
                " has the identifier " + std::to_string(header.LevelId) + " it was recorded on"
          : "the level file " + Cp1251ToUtf8(header.LevelName) +
                " that the replay names is not beside it" + (levels.empty() ? "" : " nor in " + levels);
  if (!batch) return text + ": give LEVEL";
  return levels.empty() ? text + ": give --levels DIR" : text;
}

}  // namespace velmora::cli
