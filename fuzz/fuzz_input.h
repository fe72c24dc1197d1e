// The readers take file paths, so each fuzz input is written to a scratch file first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace velmora::fuzz {

// Writes the bytes to this process's scratch file (one per name) and returns its path.
std::filesystem::path WriteScratch(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace velmora::fuzz
