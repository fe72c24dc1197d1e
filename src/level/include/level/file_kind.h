// What a file is opened as, by its name alone, as the window decides it: the extensions ".lev",
// ".leb" and ".vel" in any letter case are levels, ".rec" replays. Every front end and the
// batch's search take it from here. Paths are UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The part from the last dot to the end, dot included, as the run-time library takes it: when
// no folder separator ("\", "/") or drive colon follows that dot; otherwise empty.
std::string ExtensionOf(std::string_view path);

enum class FileKind { None, Level, Replay };

FileKind KindOfPath(std::string_view path);

}  // namespace velmora
