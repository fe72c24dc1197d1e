// Opening a replay with its level, the one way for every front end: the replay is held open while
// its level is looked for, each candidate is tested against the replay's identifier, the level
// is read and then the path over the origin it leaves. Who chooses the level is the front end's:
// the window asks the user until a file matches, the command line takes the file it was given or
// the one the replay names beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_model.h"
#include "level/open_level.h"
#include "level/replay_reader.h"
#include "level/ride.h"
#include "platform/file_source.h"

namespace velmora {

struct LevelMatch {
  enum Outcome { Matches, CannotOpen, Differs };
  Outcome Result = Differs;
  std::string Reason;  // CannotOpen: the system's words
  bool IsMatch() const { return Result == Matches; }
};

// A replay's reading starts from a model with no polygons, objects or path; the arrays, the
// extent, the origin and the title stay as they were.
void EmptyLists(LevelModel& model);

class OpenedReplay {
 public:
  // Opens the replay through `opener` (which outlives this) and reads its header. The replay
  // stays open until this is destroyed.
  OpenedReplay(const FileOpener& opener, const std::filesystem::path& path);
  OpenedReplay(const FileOpener&& opener, const std::filesystem::path& path) = delete;

  bool IsOpen() const { return source_ != nullptr; }
  const std::string& Reason() const { return reason_; }  // why it could not be opened
  const std::string& Name() const { return name_; }      // the path as UTF-8
  const ReplayHeader& Header() const { return header_; }
  const FileOpener& Opener() const { return opener_; }

  // Version 120 or 131: a replay whose level can be asked for and whose path can be read.
  bool Readable() const;

  // Whether the file at `level` is the replay's level, opened through the same opener and closed
  // again before this returns: with an opener that does not share, the replay itself never
  // matches while it is held.
  LevelMatch Match(const std::filesystem::path& level) const;

  // Reads the path into the model, moved by the model's origin, so after its level was read (or
  // failed to be); a replay that cannot be read gives none. Errors as ReadReplayPath's, named
  // by the replay and the offset.
  void ReadPath(LevelModel& model);

  std::int64_t CutShortAt() const;  // as CutShortAt(ByteSource) says of the replay

  // The whole ride, as ReadRide reads it; objects: the level's count. A replay that cannot be
  // read gives no riders. Its short reads count for CutShortAt: ask that first.
  Ride ReadRide(std::int32_t objects);

 private:
  const FileOpener& opener_;
  std::string name_;
  std::string reason_;  // before source_, which fills it in as it is opened
  std::unique_ptr<ByteSource> source_;
  ReplayHeader header_;
};

struct ReplayWithLevel {
  LevelMatch Match;   // whether the chosen level is the replay's
  LevelOpened Level;  // when it matched: how reading it went
};

// The rest of a replay's reading once its level is chosen, as the window does it after the user
// picked a file that matches: the model's lists emptied, and, when the level matches, the level
// read (a file of no supported layout leaves the model as it was) and then the path over the
// origin the level leaves. A replay that cannot be read matches no level. Errors, threads and
// the deadline as OpenLevel's, and ReadPath's.
ReplayWithLevel ReadWithLevel(OpenedReplay& replay, const std::filesystem::path& level,
                              LevelModel& model, LevelReadTimings* timings = nullptr,
                              unsigned threads = 0, const Deadline& deadline = {});

// The level file a version 131 replay names, in the replay's folder: the file whose name, with
// ASCII capitals lowered, is the stored name (Windows-1251 bytes, already lowered). A file named
// exactly so wins; otherwise the first in name order. Nothing when there is none or the name is
// empty.
std::optional<std::filesystem::path> FindNamedLevel(const std::filesystem::path& replay,
                                                    std::string_view stored_name);

// The same in another folder (one the user keeps levels in): the file there of the stored name.
std::optional<std::filesystem::path> FindNamedLevelIn(const std::filesystem::path& folder,
                                                      std::string_view stored_name);

}  // namespace velmora
