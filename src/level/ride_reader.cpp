#include <cmath>
#include <cstddef>

#include "level/replay_reader.h"
#include "level/ride.h"

namespace velmora {
namespace {

constexpr std::int64_t kHeaderBytes = 36;
constexpr std::int64_t kFrameBytes = 27;
constexpr std::int64_t kEventBytes = 16;
constexpr std::int64_t kAcrossBase = 16;
constexpr std::int64_t kSecondRiderFlag = 8;

class RideReader {
 public:
  RideReader(ByteSource& replay, std::int32_t objects, Ride& ride)
      : in_(replay), objects_(objects), ride_(ride) {}

  // Reads a rider whose header begins at `start`; false when the rest of the file cannot be
  // trusted, so that nothing after it is read.
  bool Rider(int rider, std::int64_t start, bool elma) {
    rider_ = rider;
    in_.Seek(start);
    std::int32_t frames = 0;
    if (!Whole(frames)) return Fault(RideFault::CutShort, in_.Size());
    const std::int64_t base = start + (elma ? kHeaderBytes : kAcrossBase);
    const std::int64_t per_frame = elma ? kFrameBytes : 8;
    if (frames < 0 || static_cast<std::int64_t>(frames) * per_frame > Left(base))
      return Fault(RideFault::FrameCountBeyondFile, start, frames);

    RiderTrack& track = ride_.Riders.emplace_back();
    track.Frames.resize(static_cast<std::size_t>(frames));
    in_.Seek(base);
    Column(track, &RideFrame::X);
    Column(track, &RideFrame::Y);
    if (!elma) return true;
    Column(track, &RideFrame::LeftWheelX);
    Column(track, &RideFrame::LeftWheelY);
    Column(track, &RideFrame::RightWheelX);
    Column(track, &RideFrame::RightWheelY);
    Column(track, &RideFrame::HeadX);
    Column(track, &RideFrame::HeadY);
    Column(track, &RideFrame::Rotation);
    Column(track, &RideFrame::LeftWheelRotation);
    Column(track, &RideFrame::RightWheelRotation);
    Column(track, &RideFrame::Flags);
    Column(track, &RideFrame::BackWheelSpeed);
    Column(track, &RideFrame::CollisionStrength);
    return Events(track, frames) && EndMarker();
  }

  // Just after the last end marker read.
  std::int64_t End() const { return end_; }

 private:
  template <typename T>
  bool Whole(T& value) {
    return in_.Read(&value, sizeof value) == sizeof value;
  }

  std::int64_t Left(std::int64_t from) const { return from < in_.Size() ? in_.Size() - from : 0; }

  bool Fault(RideFault fault, std::int64_t offset, std::int64_t value = 0) {
    ride_.Problems.push_back({fault, rider_, offset, value});
    return false;
  }

  // One field of every frame; the count was checked against the bytes, so every read is whole.
  template <typename T>
  void Column(RiderTrack& track, T RideFrame::*field) {
    for (RideFrame& f : track.Frames) in_.ReadValue(f.*field);
  }

  bool Events(RiderTrack& track, std::int32_t frames) {
    const std::int64_t at = in_.Position();
    std::int32_t count = 0;
    if (!Whole(count)) return Fault(RideFault::CutShort, in_.Size());
    if (count < 0 || static_cast<std::int64_t>(count) * kEventBytes > Left(at + 4))
      return Fault(RideFault::EventCountBeyondFile, at, count);
    track.Events.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int64_t offset = in_.Position();
      RideEvent e;
      in_.ReadValue(e.Time);
      in_.ReadValue(e.Object);
      in_.ReadValue(e.Type);
      in_.ReadValue(e.Unused);
      in_.ReadValue(e.Value);
      if (Usable(e, frames, offset)) track.Events.push_back(e);
    }
    return true;
  }

  // A damaged event is left out alone: the events around it are sound.
  bool Usable(const RideEvent& e, std::int32_t frames, std::int64_t offset) {
    if (std::isnan(e.Time)) return Fault(RideFault::EventTimeNotNumber, offset);
    if (e.Time < 0) return Fault(RideFault::EventTimeNegative, offset);
    // Past the ride: its frame, the time at 30 a second rounded, is after the last one.
    if (std::round(e.Seconds() * kRideFramesPerSecond) > static_cast<double>(frames) - 1)
      return Fault(RideFault::EventTimePastRide, offset);
    if (e.Type == static_cast<std::uint8_t>(RideEventType::ObjectTouch) && objects_ >= 0 &&
        (e.Object < 0 || e.Object >= objects_))
      return Fault(RideFault::ObjectBeyondLevel, offset, e.Object);
    return true;
  }

  bool EndMarker() {
    const std::int64_t at = in_.Position();
    std::int32_t marker = 0;
    if (!Whole(marker)) return Fault(RideFault::CutShort, in_.Size());
    if (marker != kRideEndMarker) return Fault(RideFault::NoEndMarker, at, marker);
    end_ = in_.Position();
    return true;
  }

  ByteSource& in_;
  std::int64_t end_ = -1;
  std::int32_t objects_;
  Ride& ride_;
  int rider_ = 1;
};

}  // namespace

Ride ReadRide(ByteSource& replay, std::int32_t version, std::int32_t objects) {
  Ride ride;
  ride.Version = version;
  const bool elma = version == kReplayVersionElma;
  if (!elma && version != kReplayVersionAcross) return ride;
  RideReader reader(replay, objects, ride);
  if (!reader.Rider(1, 0, elma) || !elma) return ride;
  std::int32_t flag = 0;
  replay.Seek(kSecondRiderFlag);
  replay.ReadValue(flag);
  if (flag != 1) return ride;
  // The second rider follows the first's end marker at once, from a header of its own.
  const std::int64_t second = reader.End();
  if (second >= replay.Size()) {
    ride.Problems.push_back({RideFault::SecondRiderMissing, 2, second, 0});
    return ride;
  }
  reader.Rider(2, second, elma);
  return ride;
}

}  // namespace velmora
