#include "level/replay_reader.h"

#include <new>
#include <stdexcept>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/rounding.h"

namespace velmora {
namespace {

constexpr std::int64_t kVersionOffset = 4;
constexpr std::int64_t kAcrossIdOffset = 8;
constexpr std::int64_t kElmaIdOffset = 16;
constexpr std::int64_t kElmaNameOffset = 20;
constexpr int kElmaNameMax = 12;
constexpr std::int64_t kPot06IdOffset = 5;
constexpr std::int64_t kElmaLevelIdOffset = 7;
constexpr const char* kFrameCount = "frame count";

std::int32_t ReadInt32At(ByteSource& file, std::int64_t offset) {
  std::int32_t value = 0;
  file.Seek(offset);
  file.ReadValue(value);
  return value;
}

std::string ReadElmaLevelName(ByteSource& file) {
  std::string name;
  file.Seek(kElmaNameOffset);
  for (int i = 0; i < kElmaNameMax; ++i) {
    // A fresh zero for every byte: a name cut short by the end of the file ends there.
    unsigned char byte = 0;
    file.ReadValue(byte);
    if (byte < 0x20) break;
    name.push_back(LowerAscii(static_cast<char>(byte)));
  }
  return name;
}

}  // namespace

ReplayHeader ReadReplayHeader(ByteSource& replay) {
  ReplayHeader header;
  header.Version = ReadInt32At(replay, kVersionOffset);
  if (header.Version == kReplayVersionAcross) {
    header.LevelId = ReadInt32At(replay, kAcrossIdOffset);
  } else if (header.Version == kReplayVersionElma) {
    header.LevelId = ReadInt32At(replay, kElmaIdOffset);
    header.LevelName = ReadElmaLevelName(replay);
  }
  return header;
}

bool LevelMatches(ByteSource& level, const ReplayHeader& header) {
  if (header.Version == kReplayVersionAcross) {
    char signature[5] = {};
    level.Seek(0);
    level.Read(signature, sizeof signature);
    if (std::string_view(signature, sizeof signature) != "POT06") return false;
    return ReadInt32At(level, kPot06IdOffset) == header.LevelId;
  }
  if (header.Version == kReplayVersionElma)
    return ReadInt32At(level, kElmaLevelIdOffset) == header.LevelId;
  return false;
}

std::int64_t ReplayPathBase(std::int32_t version) {
  if (version == kReplayVersionAcross) return 16;
  if (version == kReplayVersionElma) return 36;
  return -1;
}

void ReadReplayPath(ByteSource& replay, std::int64_t base, LevelModel& model) {
  const std::int32_t frames = ReadInt32At(replay, 0);
  if (frames < 0) {
    model.PathHigh = -1;
    ThrowCountOutOfRange(kFrameCount, frames, 0);
  }
  // Every frame takes 8 bytes from the base on; a count the file cannot back would only ask for
  // memory to hold zeros, so it is refused before anything is allocated.
  const std::int64_t available = base < replay.Size() ? replay.Size() - base : 0;
  if (static_cast<std::int64_t>(frames) * 8 > available) {
    model.PathHigh = -1;
    ThrowCountBeyondFile(kFrameCount, frames, 0);
  }
  try {
    model.ReplayPath.resize(static_cast<std::size_t>(frames));
  } catch (const std::bad_alloc&) {
    model.PathHigh = -1;
    ThrowOutOfMemory();
  } catch (const std::length_error&) {
    model.PathHigh = -1;
    ThrowOutOfMemory();
  }
  model.PathHigh = frames - 1;

  // The X singles are held as stored until their Y is read.
  replay.Seek(base);
  for (std::int32_t i = 0; i < frames; ++i) {
    float x = 0;
    replay.ReadValue(x);
    model.ReplayPath[static_cast<std::size_t>(i)].X = x;
  }
  for (std::int32_t i = 0; i < frames; ++i) {
    float y = 0;
    replay.ReadValue(y);
    PathPoint& p = model.ReplayPath[static_cast<std::size_t>(i)];
    p = PointOnLevel(p.X, y, model);
  }
}

PathPoint PointOnLevel(float x, float y, const LevelModel& model) {
  // The subtraction is made in extended precision, as the x87 does it, and rounded once to
  // single when stored. The replay's Y axis points up, the level's down: Y is negated.
  const Extended origin_x = model.OriginX;
  const Extended origin_y = model.OriginY;
  return {static_cast<float>(static_cast<Extended>(x) - origin_x),
          static_cast<float>(-static_cast<Extended>(y) - origin_y)};
}

}  // namespace velmora
