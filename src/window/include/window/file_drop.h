// Which drops on the window open a file: the same files the open dialog of "Выбрать файл" lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The file to open when these paths (UTF-8) are dropped on the window: exactly one path, of a
// level or replay extension in any letter case, that is not a folder. Anything else is refused,
// and the window does not take the drag.
std::optional<std::string> FileToOpenOnDrop(const std::vector<std::string>& paths);

}  // namespace velmora
