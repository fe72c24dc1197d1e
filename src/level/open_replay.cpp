/*
 * Pairs a replay with its level: the constructor opens the replay and reads its header once, and
 * the later match, path and ride reads all work from that header. ReadWithLevel compares the
 * level's id first, then loads the level, then the path. The last functions look up a level by its
 * stored name, ignoring ASCII case.
 */
#include "level/open_replay.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/cp1251.h"
#include "platform/located.h"
#include "platform/path_text.h"

namespace velmora {

// A High of -1 marks a list as empty while its array keeps its elements, so the lists must be
// walked by High, not by size.
void EmptyLists(LevelModel& model) {
  model.PolygonHigh = -1;
  model.ObjectHigh = -1;
  model.PathHigh = -1;
}

OpenedReplay::OpenedReplay(const FileOpener& opener, const std::filesystem::path& path)
    : opener_(opener), name_(Utf8OfPath(path)), source_(opener.Open(path, &reason_)) {
  if (source_) header_ = ReadReplayHeader(*source_);
}

bool OpenedReplay::Readable() const {
  return IsOpen() &&
         (header_.Version == kReplayVersionAcross || header_.Version == kReplayVersionElma);
}

LevelMatch OpenedReplay::Match(const std::filesystem::path& level) const {
  LevelMatch match;
  const auto source = opener_.Open(level, &match.Reason);
  if (!source) {
    match.Result = LevelMatch::CannotOpen;
    return match;
  }
  match.Result = LevelMatches(*source, header_) ? LevelMatch::Matches : LevelMatch::Differs;
  return match;
}

// The model must already hold the level's origin, because ReadReplayPath subtracts it from each
// point as it is stored.
void OpenedReplay::ReadPath(LevelModel& model) {
  if (!Readable()) return;
  Located(*source_, Stage::Reading,
          [&] { ReadReplayPath(*source_, ReplayPathBase(header_.Version), model); });
}

std::int64_t OpenedReplay::CutShortAt() const {
  return source_ ? velmora::CutShortAt(*source_) : -1;
}

Ride OpenedReplay::ReadRide(std::int32_t objects) {
  if (!Readable()) return {};
  return velmora::ReadRide(*source_, header_.Version, objects);
}

ReplayWithLevel ReadWithLevel(OpenedReplay& replay, const std::filesystem::path& level,
                              LevelModel& model, LevelReadTimings* timings, unsigned threads,
                              const Deadline& deadline) {
  ReplayWithLevel result;
  EmptyLists(model);
  result.Match = replay.Match(level);
  if (!result.Match.IsMatch()) return result;
  result.Level = OpenLevel(replay.Opener(), level, model, timings, threads, deadline);
  // This must follow OpenLevel: reading a level sets the origin the path needs and resets PathHigh
  // to -1, which would drop a path read earlier.
  replay.ReadPath(model);
  return result;
}

std::optional<std::filesystem::path> FindNamedLevel(const std::filesystem::path& replay,
                                                    std::string_view stored_name) {
  const std::filesystem::path folder = replay.parent_path();
  // A bare file name has an empty parent path, which the directory iterator cannot open, so "."
  // stands for the current folder.
  return FindNamedLevelIn(folder.empty() ? "." : folder, stored_name);
}

std::optional<std::filesystem::path> FindNamedLevelIn(const std::filesystem::path& folder,
                                                      std::string_view stored_name) {
  if (stored_name.empty()) return std::nullopt;
  // The replay stores the name in the game's code page; names on disk are compared as UTF-8.
  const std::string wanted = LowerAscii(Cp1251ToUtf8(stored_name));
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // With the error code overloads, a folder that cannot be listed ends the loop instead of
  // throwing, and matches found so far still count.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = Utf8OfPath(it->path().filename());
    if (name == wanted) return it->path();
    if (LowerAscii(name) == wanted) found.push_back(it->path());
  }
  if (found.empty()) return std::nullopt;
  // Directory order is unspecified, so the smallest path is taken to keep the choice stable: of
  // "Level.lev" and "LEVEL.LEV" the second wins, as 'E' sorts before 'e'.
  return *std::min_element(found.begin(), found.end());
}

}  // namespace velmora
