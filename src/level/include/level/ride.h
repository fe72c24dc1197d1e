// A replay as it was ridden: every rider, every field of every frame, and the events. The path
// the window draws is read apart from this (ReadReplayPath); a ride is read for what the rest of
// the file tells, and a tail that cannot be read gives a fault and keeps what came before it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/level_model.h"
#include "platform/byte_source.h"

namespace velmora {

constexpr int kRideFramesPerSecond = 30;
constexpr std::int32_t kRideEndMarker = 0x00492F75;
// A stored event time times this, over 1000, is in seconds.
constexpr double kRideTimeUnit = 2289.37728938;

// One frame: the bike's position as stored (the replay's axes, Y up) and the rest of its state.
struct RideFrame {
  float X = 0;
  float Y = 0;
  std::int16_t LeftWheelX = 0, LeftWheelY = 0, RightWheelX = 0, RightWheelY = 0;
  std::int16_t HeadX = 0, HeadY = 0, Rotation = 0;
  std::uint8_t LeftWheelRotation = 0, RightWheelRotation = 0;
  std::uint8_t Flags = 0;  // bit 0 throttle, bit 1 facing right
  std::uint8_t BackWheelSpeed = 0, CollisionStrength = 0;
};

enum class RideEventType : std::uint8_t {
  ObjectTouch = 0,
  GroundTouch = 1,
  AppleTaken = 4,
  Turn = 5,
  RightVolt = 6,
  LeftVolt = 7,
};

struct RideEvent {
  double Time = 0;          // as stored; Seconds() converts
  std::int16_t Object = 0;  // object touch: the level's objects as killers, apples, flowers, start
  std::uint8_t Type = 0;    // a RideEventType, or another value kept as it is
  std::uint8_t Unused = 0;
  float Value = 0;

  double Seconds() const { return Time * kRideTimeUnit / 1000; }
};

struct RiderTrack {
  std::vector<RideFrame> Frames;
  std::vector<RideEvent> Events;  // in file order, without those a fault left out
};

enum class RideFault {
  FrameCountBeyondFile,  // Value frames cannot be in the bytes left (or Value is negative)
  EventCountBeyondFile,  // Value events cannot be in the bytes left (or Value is negative)
  CutShort,              // the file ends at Offset, where the rider's next field should begin
  NoEndMarker,           // Value is at Offset where the end marker should be
  SecondRiderMissing,    // the flag at 8 promises a second rider at Offset; the file ends there
  ObjectBeyondLevel,     // the touch event at Offset names object Value; the level has fewer
  EventTimeNotNumber,    // the event at Offset: its time is NaN; the event is left out
  EventTimeNegative,     // the event at Offset: its time is below zero; the event is left out
  EventTimePastRide,     // the event at Offset: after the ride's last frame; the event is left out
};

struct RideProblem {
  RideFault Fault = RideFault::CutShort;
  int Rider = 1;             // 1 or 2
  std::int64_t Offset = -1;  // in the file
  std::int64_t Value = 0;
};

struct Ride {
  std::int32_t Version = 0;
  std::vector<RiderTrack> Riders;  // rider 1 first; empty when not even its frames could be read
  std::vector<RideProblem> Problems;
};

// Reads the ride of a replay of version 120 (the path alone: one rider, no events) or 131
// (every rider, frame field and event). objects: the count of the level's objects, which an
// object touch must name; below zero, touches are not checked. Counts are checked against the
// bytes left before anything is allocated. Never throws for the file's content: what cannot be
// read is a problem, and the riders, frames and events before it are kept. An event that is
// damaged (a time not a number, negative or past the ride; an object beyond the level) is left
// out with a problem of its own, and the events after it are still read. Another version gives
// no riders.
Ride ReadRide(ByteSource& replay, std::int32_t version, std::int32_t objects);

// What a rider's ride came to: its frames, the apples it took (apple events) and, when it ends
// at a flower, the time it touched it. It ends at a flower when its last event is an object
// touch of a flower (the level's objects counted killers, apples, flowers, start, each group in
// file order) at or just before its last frame: that event's frame, its time at 30 a second
// rounded, is the last frame or the one before it.
struct RiderTally {
  std::int64_t Frames = 0;
  std::int64_t Apples = 0;
  std::optional<double> FinishSeconds;
};

RiderTally TallyRider(const RiderTrack& track, const std::vector<LevelObject>& objects);

}  // namespace velmora
