/*
 * Sums up one recorded ride from its events: frames, apples taken, and a finish time only when the
 * last event touches a flower close to the final frame.
 */
#include <cmath>

#include "level/ride.h"

namespace velmora {
namespace {

constexpr std::int32_t kFlower = 1, kApple = 2, kKiller = 3, kStart = 4;

// The kind of the object a touch names: the objects as the replay counts them, killers first.
std::int32_t KindOfTouched(const std::vector<LevelObject>& objects, std::int64_t index) {
  // The index runs through one kind after another: with two killers and three apples, index 3 is
  // the second apple. Past them all it gives 0.
  for (const std::int32_t kind : {kKiller, kApple, kFlower, kStart}) {
    for (const LevelObject& o : objects) {
      if (o.Kind != kind) continue;
      if (index == 0) return kind;
      --index;
    }
  }
  return 0;
}

}  // namespace

RiderTally TallyRider(const RiderTrack& track, const std::vector<LevelObject>& objects) {
  RiderTally tally;
  tally.Frames = static_cast<std::int64_t>(track.Frames.size());
  for (const RideEvent& e : track.Events)
    if (e.Type == static_cast<std::uint8_t>(RideEventType::AppleTaken)) ++tally.Apples;
  if (track.Events.empty()) return tally;
  const RideEvent& last = track.Events.back();
  if (last.Type != static_cast<std::uint8_t>(RideEventType::ObjectTouch) ||
      KindOfTouched(objects, last.Object) != kFlower)
    return tally;
  const double frame = std::round(last.Seconds() * kRideFramesPerSecond);
  // With 100 frames, a touch that rounds to frame 98 still finishes; 97 does not.
  if (frame >= static_cast<double>(tally.Frames) - 2) tally.FinishSeconds = last.Seconds();
  return tally;
}

}  // namespace velmora
