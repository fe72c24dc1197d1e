/*
 * Turns a list of paths, from a file or standard input, into strings added to a batch's inputs.
 * ReadList gathers the whole stream in memory and has SplitList cut it. The result is added last,
 * so a failed read leaves the caller's paths as they were.
 */
#include "files_from.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/path_text.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace velmora::cli {

std::vector<std::string> SplitList(std::string_view bytes, char separator) {
  std::vector<std::string> paths;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(separator);
    // With no separator left, end is npos and substr takes the rest, so in "a\nb" the unterminated
    // b is still listed.
    const std::string_view path = bytes.substr(0, end);
    if (!path.empty()) paths.emplace_back(path);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return paths;
}

std::optional<std::string> ReadList(const std::string& from, bool null,
                                    std::vector<std::string>& paths) {
  std::string bytes;
  std::FILE* file = nullptr;
  // Closes a file opened here on every return; it stays null for standard input, which is left
  // open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(nullptr, std::fclose);
  const std::string name = from == "-" ? "standard input" : from;
  if (from == "-") {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);  // a NUL-separated list is bytes
#endif
    file = stdin;
  } else {
#if defined(_WIN32)
    opened.reset(_wfopen(PathFromUtf8(from).c_str(), L"rb"));
#else
    opened.reset(std::fopen(from.c_str(), "rb"));
#endif
    file = opened.get();
    if (file == nullptr) return name + ": cannot read the list of inputs: " + std::strerror(errno);
  }
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread gives 0 at the end and on an error alike; without this check a list cut short would pass
  // as whole.
  if (std::ferror(file)) return name + ": cannot read the list of inputs: " + std::strerror(errno);
  std::vector<std::string> listed = SplitList(bytes, null ? '\0' : '\n');
  paths.insert(paths.end(), std::make_move_iterator(listed.begin()),
               std::make_move_iterator(listed.end()));
  return std::nullopt;
}

}  // namespace velmora::cli
