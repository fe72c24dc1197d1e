/*
 * Writes a version-dependent header and then the ride's coordinates as two separate float arrays.
 */
#include "examples/replay_writer.h"

#include "examples/byte_writer.h"

namespace velmora::samples {

std::string ReplayBytes(const ReplayDescription& replay) {
  ByteWriter w;
  const auto frames = static_cast<std::int32_t>(replay.Frames.size());
  // The header takes 16 bytes for version 120 and 36 otherwise, so 40 covers both; each frame adds
  // two floats.
  w.Reserve(40 + 8 * replay.Frames.size());
  w.I32(frames).I32(replay.Version);
  if (replay.Version == 120) {
    w.I32(replay.LevelIdentifier).Zeros(4);
  } else {
    w.Zeros(8).I32(replay.LevelIdentifier).Field(replay.LevelFileName, 12).Zeros(4);
  }
  // All X values of the ride, then all Y values.
  for (const ReplayFrame& f : replay.Frames) w.F32(f.X);
  for (const ReplayFrame& f : replay.Frames) w.F32(f.Y);
  return w.Take();
}

}  // namespace velmora::samples
