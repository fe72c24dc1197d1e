// Finding the level a version 131 replay names beside the replay itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora::cli {

// The file of the replay's folder whose name, with ASCII capitals lowered, is the stored name
// (Windows-1251 bytes, already lowered). A file named exactly so wins; otherwise the first in
// name order. Nothing when there is none or the name is empty.
std::optional<std::filesystem::path> FindNamedLevel(const std::filesystem::path& replay,
                                                    std::string_view stored_name);

}  // namespace velmora::cli
