/*
 * Decides from modification times whether a map can be kept. The map, the input and the LGR are
 * looked at first; only a replay that passes is opened, to find the level it is drawn over, which
 * must pass the same test. A time that cannot be read gives false.
 */
#include "up_to_date.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "level/open_replay.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "request/replay_level.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> ReplaysLevel(const fs::path& replay_path, const RenderOptions& options) {
  try {
    const OpenedReplay replay(SharedFiles(), replay_path);
    return request::FindReplayLevelBeside(replay, options.LevelCandidates).Level;
  } catch (...) {
    // A replay that cannot be read is drawn, and fails with its message.
    return std::nullopt;
  }
}

}  // namespace

bool MapIsUpToDate(const FoundInput& input, const std::string& output,
                   const RenderOptions& options) {
  std::error_code ec;
  const fs::file_time_type map = fs::last_write_time(PathFromUtf8(output), ec);
  // A folder has a modification time too, so the time alone does not show that a map is there.
  if (ec || !fs::is_regular_file(PathFromUtf8(output), ec)) return false;
  const auto older = [&](const fs::path& source) {
    std::error_code source_ec;
    const fs::file_time_type t = fs::last_write_time(source, source_ec);
    return !source_ec && t <= map;
  };
  if (!older(input.Path)) return false;
  if (!options.Lgr.empty() && !older(PathFromUtf8(options.Lgr))) return false;
  if (!input.Replay) return true;
  const std::optional<fs::path> level = ReplaysLevel(input.Path, options);
  return level && older(*level);
}

}  // namespace velmora::cli
