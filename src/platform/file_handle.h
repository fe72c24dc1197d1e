// The system's side of reading a file: opening it read-only with or without sharing, and seeking
// by 64-bit offsets. file_handle_posix.cpp and file_handle_win.cpp hold the two systems' ways.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace velmora {

enum class Sharing { Shared, Denied };

// Why a non-shared open was refused, on every system.
inline constexpr const char* kHeldOpen = "Held open by another program or by this one";

// The file opened for reading (binary); Denied keeps every other non-shared opener out while the
// handle lives. Null when it cannot be opened, with `reason` in the system's words (as
// std::generic_category gives them) or kHeldOpen.
std::FILE* OpenForReading(const std::filesystem::path& path, Sharing sharing, std::string& reason);

bool SeekHandle(std::FILE* handle, std::int64_t offset, int whence);
std::int64_t TellHandle(std::FILE* handle);

}  // namespace velmora
