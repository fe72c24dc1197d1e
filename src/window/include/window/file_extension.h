// The extension of a path as the run-time library takes it. Paths are UTF-8 text
// (platform/path_text.h turns them into paths).
#pragma once

#include <string>
#include <string_view>

#include "platform/path_text.h"

namespace velmora {

// The part from the last dot to the end, dot included, when no folder separator ("\", "/") or
// drive colon follows that dot; otherwise empty.
std::string ExtensionOf(std::string_view path);

}  // namespace velmora
