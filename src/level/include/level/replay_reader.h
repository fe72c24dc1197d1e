// Replay files: the header that names the replay's level, the test of a chosen level file
// against it, and the bike path. A replay does not hold its level; it names it by a 32-bit
// identifier and, in version 131, by the level's file name.
#pragma once

#include <cstdint>
#include <string>

#include "level/level_model.h"
#include "platform/byte_source.h"

namespace velmora {

constexpr std::int32_t kReplayVersionAcross = 120;
constexpr std::int32_t kReplayVersionElma = 131;

struct ReplayHeader {
  std::int32_t Version = 0;  // 0 when it cannot be read
  std::int32_t LevelId = 0;  // 0 for a version other than 120 and 131
  std::string LevelName;     // version 131 only: at most 12 bytes, ASCII capitals lowered
};

// Reads the version at 4, the identifier at 8 (120) or 16 (131) and, for 131, the level file
// name from 20. Fields the file is too short for are zero (a cut-short name simply ends).
ReplayHeader ReadReplayHeader(ByteSource& replay);

// Whether the level's bytes are those of the level the replay was recorded on. 120: its first
// five bytes are "POT06" and the int32 at 5 is the identifier; 131: the int32 at 7 is the
// identifier. Nothing matches for another version.
bool LevelMatches(ByteSource& level, const ReplayHeader& header);

// Where the path's X singles begin: 16 for version 120, 36 for 131, -1 for any other.
std::int64_t ReplayPathBase(std::int32_t version);

// Reads the frame count F at 0 and the path from `base` (F X singles, then F Y singles) into
// model.ReplayPath and model.PathHigh, moved by the model's origin with Y negated. A negative F
// is a Range error; an F larger than the file's bytes from `base` could hold (8 a frame) is the
// CountBeyondFile error. On either error PathHigh is -1 and ReplayPath is left as it was.
void ReadReplayPath(ByteSource& replay, std::int64_t base, LevelModel& model);

// A point as the replay stores it, moved into the model's level as the path is: less the origin
// with Y negated, in extended precision, rounded once to single.
PathPoint PointOnLevel(float x, float y, const LevelModel& model);

}  // namespace velmora
