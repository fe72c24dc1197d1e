/*
 * Picks the level file a replay is drawn over, from candidates the caller gives or from the
 * replay's own folder. Files bearing the level name in the replay's header are tested first, then
 * the others, and the first that matches wins; a match under another name carries a warning. When
 * nothing matches, the first file of that name that failed is handed back with its mismatch.
 */
#include "request/replay_level.h"

#include <algorithm>
#include <system_error>

#include "level/file_kind.h"
#include "platform/ascii_case.h"
#include "platform/cp1251.h"
#include "platform/path_text.h"

namespace velmora::request {
namespace {

namespace fs = std::filesystem;

// Whether the file's name, its ASCII capitals lowered, is the name the replay stores (already
// lowered, Windows-1251).
bool HasStoredName(const fs::path& file, const std::string& wanted) {
  return !wanted.empty() && LowerAscii(Utf8OfPath(file.filename())) == wanted;
}

}  // namespace

LevelChoice FindReplayLevel(const OpenedReplay& replay, std::span<const fs::path> candidates) {
  LevelChoice choice;
  const ReplayHeader& header = replay.Header();
  // For version kReplayVersionAcross no name is looked for: all candidates go to the second loop,
  // and a match there brings no warning.
  const bool named = header.Version != kReplayVersionAcross;
  const std::string wanted = named ? LowerAscii(Cp1251ToUtf8(header.LevelName)) : std::string();
  if (named) {
    for (const fs::path& file : candidates) {
      if (!HasStoredName(file, wanted)) continue;
      LevelMatch match = replay.Match(file);
      if (match.IsMatch()) {
        choice.Level = file;
        choice.Tried.reset();
        return choice;
      }
      if (!choice.Tried) {
        choice.Tried = file;
        choice.TriedMatch = std::move(match);
      }
    }
  }
  for (const fs::path& file : candidates) {
    // Those of the stored name were tested above.
    if (named && HasStoredName(file, wanted)) continue;
    if (!replay.Match(file).IsMatch()) continue;
    choice.Level = file;
    if (named) {
      Warning chosen = MakeWarning(WarningKind::LevelByIdentifier, replay.Name());
      // Tried has to be read before the reset below, which leaves it set only when no level was
      // found.
      chosen.Named = choice.Tried ? Utf8OfPath(*choice.Tried) : std::string();
      chosen.Used = Utf8OfPath(file);
      chosen.LevelName = Cp1251ToUtf8(header.LevelName);
      choice.Chosen = std::move(chosen);
    }
    choice.Tried.reset();
    return choice;
  }
  return choice;
}

std::vector<fs::path> LevelFilesBeside(const fs::path& replay) {
  fs::path folder = replay.parent_path();
  if (folder.empty()) folder = ".";
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A code of its own: an entry whose type cannot be read is skipped, while sharing ec would end
    // the loop.
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (KindOfPath(Utf8OfPath(it->path().filename())) == FileKind::Level)
      files.push_back(it->path());
  }
  // Directory order is unspecified, and the first match wins.
  std::sort(files.begin(), files.end());
  return files;
}

LevelChoice FindReplayLevelBeside(const OpenedReplay& replay, std::span<const fs::path> more) {
  std::vector<fs::path> candidates = LevelFilesBeside(PathFromUtf8(replay.Name()));
  // Files beside the replay come first, yet a match by name in `more` still beats one by
  // identifier beside it.
  candidates.insert(candidates.end(), more.begin(), more.end());
  return FindReplayLevel(replay, candidates);
}

}  // namespace velmora::request
