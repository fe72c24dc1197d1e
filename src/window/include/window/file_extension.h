// The extension of a path as the run-time library takes it, and the path type for a UTF-8 name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// The part from the last dot to the end, dot included, when no folder separator ("\", "/") or
// drive colon follows that dot; otherwise empty.
std::string ExtensionOf(std::string_view path);

// ASCII A to Z lowered; every other byte as it is.
std::string LowerAscii(std::string_view text);

// A path from UTF-8 text, on every platform.
std::filesystem::path PathFromUtf8(std::string_view text);

}  // namespace velmora
