// The pieces of SaveFile and WriteStandardOutput. save_file.cpp holds what every system shares
// (the buffered writes, the save through a new file renamed over the target);
// save_file_posix.cpp and save_file_win.cpp the system calls and how each system's kinds of
// file are met.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/save_file.h"

namespace velmora::save_parts {

// ---- Given by each system.

// A new file (it must not be there yet) open for writing; -1 with errno when it cannot be made.
int OpenNew(const std::filesystem::path& path);
// As write(2): the bytes taken, or -1 with errno.
long long WriteSome(int fd, const std::uint8_t* data, std::size_t size);
int CloseFd(int fd);
// Runs `write` so that a write into a pipe whose reader has gone fails with EPIPE instead of
// ending the whole process, where the system would end it.
void WithPipeSignalHeld(const std::function<void()>& write);
// Gives the new file the permission bits of the one it replaces, as far as the system has them.
void KeepModeBits(int fd, unsigned mode);
// Puts the complete new file in the target's place, replacing what is there. An empty text, or
// the system's reason.
std::string ReplaceWith(const std::filesystem::path& fresh, const std::filesystem::path& target);

// ---- Shared.

std::string Shown(const std::filesystem::path& path);
[[noreturn]] void Fail(const std::string& shown, int err);

// Writes everything into the open descriptor and closes it; a failure of either is the error.
void WriteAndClose(int fd, const std::string& shown, const WriteBytes& write);

// Saves through a new file beside the target, renamed over it once it is complete. mode: the
// permission bits of the file replaced, none for a file that was not there.
void SaveByRename(const std::string& shown, const std::filesystem::path& target,
                  std::optional<unsigned> mode, const WriteBytes& write);

// The bytes into the descriptor of standard output, unchanged; a reader that has gone ends the
// process as it does any program in a pipeline.
void WriteIntoStandardOutput(int fd, const WriteBytes& write);

}  // namespace velmora::save_parts
