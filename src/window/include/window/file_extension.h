// The extension of a path as the run-time library takes it, and the reader it chooses. Paths are
// UTF-8 text (platform/path_text.h turns them into paths).
#pragma once

#include <string>
#include <string_view>

#include "platform/path_text.h"

namespace velmora {

// The part from the last dot to the end, dot included, when no folder separator ("\", "/") or
// drive colon follows that dot; otherwise empty.
std::string ExtensionOf(std::string_view path);

// What the window opens a file as, by its extension in any letter case: ".lev", ".leb" and
// ".vel" are levels, ".rec" replays, anything else nothing.
enum class FileKind { None, Level, Replay };
FileKind KindByExtension(std::string_view path);

}  // namespace velmora
