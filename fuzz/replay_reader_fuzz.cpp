// Any bytes, read as a replay over a small level: the header, the match test and the path read
// return or raise one of the reader's errors, and the path stays within its array.
#include <cstddef>
#include <cstdint>

#include "level/replay_reader.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::ByteSource replay(data, size, "fuzz input");
  const velmora::ReplayHeader header = velmora::ReadReplayHeader(replay);
  // The same bytes as the level: for version 120 they never begin with "POT06", as the version
  // stands where the signature would.
  velmora::ByteSource level(data, size, "fuzz input");
  if (velmora::LevelMatches(level, header) && header.Version == velmora::kReplayVersionAcross)
    __builtin_trap();
  const std::int64_t base = velmora::ReplayPathBase(header.Version);
  velmora::LevelModel model;
  model.OriginX = -1.0;
  model.OriginY = -8.0;
  try {
    velmora::ReadReplayPath(replay, base < 0 ? 16 : base, model);
  } catch (const velmora::Error&) {
  }
  if (model.PathHigh >= static_cast<std::int64_t>(model.ReplayPath.size())) __builtin_trap();
  return 0;
}
