#include "window/replay_level_dialog.h"

#include <filesystem>
#include <system_error>

#include "platform/cp1251.h"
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

LevelQuestion QuestionFor(const OpenedReplay& replay) {
  if (replay.Header().Version == kReplayVersionAcross)
    return {"Across level file (*.lev)|*.lev", "Укажите уровень"};
  // The name's bytes are Windows-1251, the dialog's texts UTF-8.
  const std::string name = Cp1251ToUtf8(replay.Header().LevelName);
  return {name + "|" + name, "Укажите файл " + name};
}

}  // namespace velmora
