// Replay files of versions 120 and 131, written from the frames of a ride. Only the fields a
// replay is read for are filled; the rest stay zero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::samples {

// One frame of the bike, in the replay's own axes: Y points up, the opposite of the level's.
struct ReplayFrame {
  float X = 0;
  float Y = 0;
};

struct ReplayDescription {
  std::int32_t Version = 131;  // 120 or 131; another value writes the 131 layout with it
  // 120: the int32 at offset 5 of the "POT06" level; 131: the int32 at offset 7 of the level.
  std::int32_t LevelIdentifier = 0;
  std::string LevelFileName;  // version 131 only, at most 12 bytes (a longer one is cut)
  std::vector<ReplayFrame> Frames;
};

std::string ReplayBytes(const ReplayDescription& replay);

}  // namespace velmora::samples
