/*
 * Detects a level's kind and runs the steps it needs: polygon layouts are read, moved to the
 * origin and then nested, while a grid level takes a single read. Nesting is timed apart from the
 * rest.
 */
#include "level/read_level_file.h"

#include <chrono>

#include "extent.h"
#include "grid_level_reader.h"
#include "level/level_kind.h"
#include "level/nesting.h"
#include "platform/located.h"
#include "polygon_level_reader.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

LevelKind ReadLevelFile(ByteSource& source, LevelModel& model, LevelReadTimings* timings,
                        unsigned threads, const Deadline& deadline) {
  const auto started = Clock::now();
  const LevelKind kind = DetectLevelKind(source);
  double nesting_ms = 0;
  switch (kind) {
    case LevelKind::Pot06:
    case LevelKind::Ats:
    case LevelKind::Pot14: {
      StoredOffsets stored;
      Located(source, Stage::Reading,
              [&] { ReadPolygonLevel(source, kind, model, deadline, &stored); });
      Located(source, Stage::After, [&] { ComputeExtentAndOrigin(model, deadline, &stored); });
      const auto nesting_started = Clock::now();
      Located(source, Stage::After, [&] { ComputeNesting(model, threads, deadline); });
      nesting_ms = MillisecondsBetween(nesting_started, Clock::now());
      break;
    }
    case LevelKind::Grid:
      Located(source, Stage::Reading, [&] { ReadGridLevel(source, model); });
      break;
    // Returns before PathHigh and the timings are set, so the caller's timings keep their old
    // values.
    case LevelKind::NotRecognised: return kind;
  }

  model.PathHigh = -1;
  if (timings != nullptr) {
    timings->nesting_ms = nesting_ms;
    // Nesting is taken out of the total: 50 ms overall with 12 ms of nesting gives a read_ms of
    // 38.
    timings->read_ms = MillisecondsBetween(started, Clock::now()) - nesting_ms;
  }
  return kind;
}

}  // namespace velmora
