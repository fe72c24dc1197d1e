#include "window/file_extension.h"

namespace velmora {

std::string ExtensionOf(std::string_view path) {
  // "/" counts as a separator too: on this platform it divides folders as "\" does.
  const std::size_t last = path.find_last_of(".\\:/");
  if (last == std::string_view::npos || path[last] != '.') return {};
  return std::string(path.substr(last));
}

}  // namespace velmora
