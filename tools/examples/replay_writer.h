// Replay files of versions 120 and 131, written from the frames of a ride: the path alone, or
// for 131 the whole ride (every frame field, the events, the end marker and a second rider).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::samples {

// One frame of the bike, in the replay's own axes: Y points up, the opposite of the level's.
// The fields after X and Y are written only for a whole ride.
struct ReplayFrame {
  float X = 0;
  float Y = 0;
  std::int16_t LeftWheelX = 0, LeftWheelY = 0, RightWheelX = 0, RightWheelY = 0;
  std::int16_t HeadX = 0, HeadY = 0, Rotation = 0;
  std::uint8_t LeftWheelRotation = 0, RightWheelRotation = 0, Flags = 0;
  std::uint8_t BackWheelSpeed = 0, CollisionStrength = 0;
};

struct ReplayEvent {
  double Time = 0;  // stored units: seconds x 1000 / 2289.37728938
  std::int16_t Object = 0;
  std::uint8_t Type = 0;
  std::uint8_t Unused = 0;
  float Value = 0;
};

struct ReplayRider {
  std::vector<ReplayFrame> Frames;
  std::vector<ReplayEvent> Events;
};

struct ReplayDescription {
  std::int32_t Version = 131;  // 120 or 131; another value writes the 131 layout with it
  // 120: the int32 at offset 5 of the "POT06" level; 131: the int32 at offset 7 of the level.
  std::int32_t LevelIdentifier = 0;
  std::string LevelFileName;  // version 131 only, at most 12 bytes (a longer one is cut)
  std::vector<ReplayFrame> Frames;
  // 131 only. PathOnly: the header and the path, nothing after (a file cut short). Otherwise,
  // after the path, the other frame fields, the events and the end marker; a second rider
  // follows with a header of its own and sets the flag at 8.
  bool PathOnly = false;
  std::vector<ReplayEvent> Events{};
  std::optional<ReplayRider> SecondRider{};
};

std::string ReplayBytes(const ReplayDescription& replay);

}  // namespace velmora::samples
