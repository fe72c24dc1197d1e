#include "window/file_drop.h"

#include <filesystem>
#include <system_error>

#include "level/file_kind.h"
#include "platform/path_text.h"

namespace velmora {

std::optional<std::string> FileToOpenOnDrop(const std::vector<std::string>& paths) {
  // One window shows one level: several files at once would leave all but the last unseen.
  if (paths.size() != 1) return std::nullopt;
  const std::string& path = paths.front();
  if (KindOfPath(path) == FileKind::None) return std::nullopt;
  // A folder named like a level is not one; a file that is missing is handed on, as the dialog
  // hands on a typed name, and its reader says what it finds.
  std::error_code ec;
  if (std::filesystem::is_directory(PathFromUtf8(path), ec)) return std::nullopt;
  return path;
}

}  // namespace velmora
