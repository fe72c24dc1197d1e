// Paths as UTF-8 text, the form every control text and message of the program has, on every
// platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

std::filesystem::path PathFromUtf8(std::string_view text);

std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace velmora
