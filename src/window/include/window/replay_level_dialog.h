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

// The open dialog's texts when the user is asked for a replay's level (UTF-8).
struct LevelQuestion {
  std::string Filter;
  std::string Title;
};

// What the user is asked for its level: version 120 any Across level, version 131 the file of
// the name the replay holds (a dialog filter of that name alone). Readable replays only.
LevelQuestion QuestionFor(const OpenedReplay& replay);

}  // namespace velmora
