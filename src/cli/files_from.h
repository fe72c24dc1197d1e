// The inputs of a batch read from a list (--files-from), as `find` or a database writes one:
// a path a line, or with --null a path after each NUL byte, so that any name can be listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// The paths of the list, split at each separator; empty ones are skipped (a blank line, the
// end of the list). The bytes are kept as they are, a carriage return among them.
std::vector<std::string> SplitList(std::string_view bytes, char separator);

// Reads the list at `from` ("-": standard input) into `paths`, after those there. On failure
// the message, naming the list and the cause.
std::optional<std::string> ReadList(const std::string& from, bool null,
                                    std::vector<std::string>& paths);

}  // namespace velmora::cli
