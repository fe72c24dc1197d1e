// What a file is opened as, by its name alone, as the window decides it: the extensions ".lev",
// ".leb" and ".vel" in any letter case are levels, ".rec" replays. Every front end and the
// batch's search take it from here. Paths are UTF-8 text.
#pragma once

#include <string_view>

namespace velmora {

enum class FileKind { None, Level, Replay };

// The extension is the part from the last dot, when no folder separator ("\", "/") or drive
// colon follows that dot.
FileKind KindOfPath(std::string_view path);

}  // namespace velmora
