// Where the map goes: a file, or standard output for "-o -". A map is never written over one
// of its inputs, nor as bytes onto a terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/bitmap.h"

namespace velmora::cli {

// "-" names standard output.
bool IsStandardOutput(const std::string& output);

// True when standard output is a terminal, which a bitmap would only garble.
bool StandardOutputIsTerminal();

struct InputFile {
  const char* Role;  // "level", "replay", "LGR"
  std::filesystem::path Path;  // empty: not given
};

// The message for an output that is the same file as one of the inputs, by identity (device
// and inode), so that another name, a hard link or a symbolic link for it is found too; for
// standard output, the file it was opened on. Nothing when the output is none of them.
std::optional<std::string> OutputIsAnInput(const std::string& output,
                                           const std::vector<InputFile>& inputs);

// Saves the map as a bitmap file at the output, or writes it to standard output.
void WriteMapOutput(const std::string& output, const Bitmap& map);

}  // namespace velmora::cli
