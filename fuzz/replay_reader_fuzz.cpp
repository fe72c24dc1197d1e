// Any bytes, read as a replay over a small level: the header, the match test and the path read
// return or raise one of the reader's errors, and the path stays within its array.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "level/replay_reader.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = velmora::fuzz::WriteScratch("replay", data, size);
  auto replay = velmora::NonSharedFile::Open(path);
  if (!replay) return 0;
  const velmora::ReplayHeader header = velmora::ReadReplayHeader(*replay);
  // The replay is held open, so it can never match itself.
  if (velmora::LevelFileMatches(path, header)) __builtin_trap();
  const std::int64_t base = velmora::ReplayPathBase(header.Version);
  velmora::LevelModel model;
  model.OriginX = -1.0;
  model.OriginY = -8.0;
  try {
    velmora::ReadReplayPath(*replay, base < 0 ? 16 : base, model);
  } catch (const velmora::Error&) {
  }
  if (model.PathHigh >= static_cast<std::int64_t>(model.ReplayPath.size())) __builtin_trap();
  return 0;
}
