#include "replay_level.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cp1251.h"

namespace velmora::cli {
namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

std::optional<std::filesystem::path> FindNamedLevel(const std::filesystem::path& replay,
                                                    std::string_view stored_name) {
  if (stored_name.empty()) return std::nullopt;
  // The replay stores the name in the game's code page; names on disk are compared as UTF-8.
  const std::string wanted = LowerAscii(Cp1251ToUtf8(stored_name));
  std::filesystem::path folder = replay.parent_path();
  if (folder.empty()) folder = ".";
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = Utf8Name(it->path());
    if (name == wanted) return it->path();
    if (LowerAscii(name) == wanted) found.push_back(it->path());
  }
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end());
}

}  // namespace velmora::cli
