// Where the open dialog starts when a replay asks for its level: in the replay's folder, with the
// level the replay names already selected when that folder holds it (in any letter case), so
// that one press of "Open" takes it.
#pragma once

#include <string>

#include "level/open_replay.h"

namespace velmora {

struct DialogStart {
  std::string InitialDir;  // UTF-8, absolute
  std::string FileName;    // UTF-8; empty when no named level was found
};

// `replay_path`: the replay's path as the window was given it (UTF-8).
DialogStart LevelDialogStart(const OpenedReplay& replay, const std::string& replay_path);

}  // namespace velmora
