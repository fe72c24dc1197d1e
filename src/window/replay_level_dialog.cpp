#include "window/replay_level_dialog.h"

#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace velmora {

DialogStart LevelDialogStart(const OpenedReplay& replay, const std::string& replay_path) {
  std::error_code ec;
  std::filesystem::path path = PathFromUtf8(replay_path);
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (!ec) path = absolute;
  DialogStart start;
  start.InitialDir = Utf8OfPath(path.parent_path());
  // Only a version 131 replay names its level; an Across replay holds its identifier alone.
  if (const auto level = FindNamedLevel(path, replay.Header().LevelName))
    start.FileName = Utf8OfPath(*level);
  return start;
}

}  // namespace velmora
