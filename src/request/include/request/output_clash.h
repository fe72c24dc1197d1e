// A map is never written over one of its inputs: the output is compared with each by file
// identity (device and inode), so that another name, a hard link or a symbolic link for it is
// found too; standard output by the file it was opened on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "request/outcome.h"

namespace velmora::request {

struct InputFile {
  const char* Role;            // "level", "replay", "LGR"
  std::filesystem::path Path;  // empty: not given
};

// The refusal (OutputIsAnInput) of an output, "-" for standard output, that is the same file
// as one of the inputs; nothing when it is none of them.
std::optional<Refusal> OutputIsAnInput(const std::string& output,
                                       const std::vector<InputFile>& inputs);

}  // namespace velmora::request
