#include "level/file_kind.h"

#include "platform/ascii_case.h"

namespace velmora {

std::string ExtensionOf(std::string_view path) {
  // "/" counts as a separator too: on this platform it divides folders as "\" does.
  const std::size_t last = path.find_last_of(".\\:/");
  if (last == std::string_view::npos || path[last] != '.') return {};
  return std::string(path.substr(last));
}

FileKind KindOfPath(std::string_view path) {
  const std::string extension = LowerAscii(ExtensionOf(path));
  if (extension == ".lev" || extension == ".leb" || extension == ".vel") return FileKind::Level;
  if (extension == ".rec") return FileKind::Replay;
  return FileKind::None;
}

}  // namespace velmora
