// Opening a level file and reading it into the model: the one way every front end reads a level.
// Whether the file may be open elsewhere meanwhile is the rule of the opener passed in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "level/level_model.h"
#include "level/read_level_file.h"
#include "platform/errors.h"
#include "platform/file_source.h"

namespace velmora {

struct LevelOpened {
  LevelKind Kind = LevelKind::NotRecognised;  // NotRecognised: nothing was read
  // Why nothing was read: CannotOpen with the system's reason, or NotRecognised; named by the
  // file.
  std::optional<Error> Refused;
  std::int64_t CutShortAt = -1;  // as CutShortAt(ByteSource) says of the file
};

// Opens the file through `opener`, reads it (ReadLevelFile) and closes it before returning, also
// when an error ends the read. A file that cannot be opened or is of no supported layout leaves
// the model exactly as it was. Errors propagate as ReadLevelFile's, named by the file; threads
// and the deadline as its.
LevelOpened OpenLevel(const FileOpener& opener, const std::filesystem::path& path,
                      LevelModel& model, LevelReadTimings* timings = nullptr, unsigned threads = 0,
                      const Deadline& deadline = {});

}  // namespace velmora
