#include "window/file_extension.h"

namespace velmora {

std::string ExtensionOf(std::string_view path) {
  // "/" counts as a separator too: on this platform it divides folders as "\" does.
  const std::size_t last = path.find_last_of(".\\:/");
  if (last == std::string_view::npos || path[last] != '.') return {};
  return std::string(path.substr(last));
}

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace velmora
