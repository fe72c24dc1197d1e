// The whole ride of a replay: every rider, frame field and event as the replay writer wrote
// them, and each damaged tail's problem with what came before it kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "examples/replay_writer.h"
#include "level/replay_reader.h"
#include "level/ride.h"
#include "platform/byte_source.h"

namespace velmora {
namespace {

using samples::ReplayDescription;
using samples::ReplayEvent;
using samples::ReplayFrame;
using samples::ReplayRider;

// Frames whose every field differs from its neighbours', so that a field read from the wrong
// column or frame shows.
std::vector<ReplayFrame> Frames(int count, int seed) {
  std::vector<ReplayFrame> frames;
  for (int i = 0; i < count; ++i) {
    // Frames of one seed lie 13 apart and seeds 100 apart: seed 1 gives 100, 113, 126 and seed 2
    // gives 200, 213, 226. With the seeds and counts used below k is at most 352, so k * 7 reaches
    // 2464 and still fits 16 bits.
    const int k = seed * 100 + i * 13;
    // The quarter and the half are exact in single, so the positions can be compared for equality
    // after the round trip. The 8-bit casts wrap modulo 256: k = 265 turns k + 8 = 273 into 17.
    frames.push_back({static_cast<float>(k) + 0.25f, -static_cast<float>(k) - 0.5f,
                      static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(-k - 2),
                      static_cast<std::int16_t>(k + 3), static_cast<std::int16_t>(-k - 4),
                      static_cast<std::int16_t>(k + 5), static_cast<std::int16_t>(-k - 6),
                      static_cast<std::int16_t>(k * 7), static_cast<std::uint8_t>(k + 8),
                      static_cast<std::uint8_t>(k + 9), static_cast<std::uint8_t>(i % 4),
                      static_cast<std::uint8_t>(k + 11), static_cast<std::uint8_t>(k + 12)});
  }
  return frames;
}

// The stored time of a moment in seconds.
double Stored(double seconds) { return seconds * 1000 / kRideTimeUnit; }

// The times never decrease, but two pairs share a moment, so the stored order of equal times is
// checked too. The last pair, at 0.3 s, falls on frame 9 at 30 frames a second, so a ride needs at
// least ten frames to keep all five. The seed goes in as an object number and tells one rider's
// events from another's.
std::vector<ReplayEvent> Events(int seed) {
  return {{Stored(0.1), 2, 0, 0, 0.5f},
          {Stored(0.1), 2, 4, 0, 0},
          {Stored(0.2), static_cast<std::int16_t>(seed), 1, 7, 0.75f},
          {Stored(0.3), 0, 5, 0, 0},
          {Stored(0.3), 0, 6, 0, 0}};
}

// Reals are compared for exact equality, event times included, so the reader must hand back the
// stored time without converting it to seconds. A failed size assertion leaves only this helper,
// and the caller goes on.
void ExpectTrack(const RiderTrack& read, const std::vector<ReplayFrame>& frames,
                 const std::vector<ReplayEvent>& events) {
  // The sizes must agree before the loop, which indexes both arrays with the same i.
  ASSERT_EQ(read.Frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const RideFrame& r = read.Frames[i];
    const ReplayFrame& w = frames[i];
    EXPECT_EQ(r.X, w.X);
    EXPECT_EQ(r.Y, w.Y);
    EXPECT_EQ(r.LeftWheelX, w.LeftWheelX);
    EXPECT_EQ(r.LeftWheelY, w.LeftWheelY);
    EXPECT_EQ(r.RightWheelX, w.RightWheelX);
    EXPECT_EQ(r.RightWheelY, w.RightWheelY);
    EXPECT_EQ(r.HeadX, w.HeadX);
    EXPECT_EQ(r.HeadY, w.HeadY);
    EXPECT_EQ(r.Rotation, w.Rotation);
    EXPECT_EQ(r.LeftWheelRotation, w.LeftWheelRotation);
    EXPECT_EQ(r.RightWheelRotation, w.RightWheelRotation);
    EXPECT_EQ(r.Flags, w.Flags);
    EXPECT_EQ(r.BackWheelSpeed, w.BackWheelSpeed);
    EXPECT_EQ(r.CollisionStrength, w.CollisionStrength);
  }
  ASSERT_EQ(read.Events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.Events[i].Time, events[i].Time);
    EXPECT_EQ(read.Events[i].Object, events[i].Object);
    EXPECT_EQ(read.Events[i].Type, events[i].Type);
    EXPECT_EQ(read.Events[i].Unused, events[i].Unused);
    EXPECT_EQ(read.Events[i].Value, events[i].Value);
  }
}

// The version is taken straight from bytes 4 to 7, as a caller would know it from the header, and
// stays 0 when there are fewer than 8 bytes. The object count is the bound for event object
// numbers; its default of 10 covers those made by Events.
Ride RideOf(const std::string& bytes, std::int32_t objects = 10) {
  OwnedBytes source(bytes);
  std::int32_t version = 0;
  if (bytes.size() >= 8) std::memcpy(&version, bytes.data() + 4, 4);
  return ReadRide(source, version, objects);
}

TEST(RideReader, ReadsEveryRiderFieldAndEventAsWritten) {
  ReplayDescription one{131, 7, "a.lev", Frames(10, 1)};
  one.Events = Events(1);
  ReplayDescription two = one;
  // The second rider has 12 frames against the first one's 10, so using the wrong rider's frame
  // count would show.
  two.SecondRider = ReplayRider{Frames(12, 2), Events(2)};
  ReplayDescription none = one;
  none.Frames.clear();
  none.Events.clear();
  struct Case {
    const char* What;
    ReplayDescription Replay;
    std::size_t Riders;
  };
  for (const Case& c : std::vector<Case>{
           {"one rider", one, 1}, {"two riders", two, 2}, {"no frames, no events", none, 1}}) {
    SCOPED_TRACE(c.What);
    const Ride ride = RideOf(samples::ReplayBytes(c.Replay));
    EXPECT_TRUE(ride.Problems.empty());
    ASSERT_EQ(ride.Riders.size(), c.Riders);
    ExpectTrack(ride.Riders[0], c.Replay.Frames, c.Replay.Events);
    if (c.Riders == 2)
      ExpectTrack(ride.Riders[1], c.Replay.SecondRider->Frames, c.Replay.SecondRider->Events);
  }
  // Version 120: the path alone, one rider, nothing else stored.
  ReplayDescription across{120, 7, "", Frames(5, 3)};
  const Ride ride = RideOf(samples::ReplayBytes(across));
  EXPECT_TRUE(ride.Problems.empty());
  ASSERT_EQ(ride.Riders.size(), 1u);
  ASSERT_EQ(ride.Riders[0].Frames.size(), 5u);
  EXPECT_EQ(ride.Riders[0].Frames[4].X, across.Frames[4].X);
  EXPECT_EQ(ride.Riders[0].Frames[4].Y, across.Frames[4].Y);
  // Frame 4 of seed 3 has k = 352, which makes each 16-bit value handed to the writer nonzero. A
  // zero here therefore means the field was left at its default.
  EXPECT_EQ(ride.Riders[0].Frames[4].HeadX, 0);
  EXPECT_TRUE(ride.Riders[0].Events.empty());
}

TEST(RideReader, ADamagedTailIsAProblemAndWhatCameBeforeIsKept) {
  ReplayDescription one{131, 7, "a.lev", Frames(10, 1)};
  one.Events = Events(1);
  ReplayDescription two = one;
  two.SecondRider = ReplayRider{Frames(10, 2), Events(2)};
  const std::string whole_one = samples::ReplayBytes(one);
  const std::string whole_two = samples::ReplayBytes(two);
  // Rider 1's layout: header 36, 27 bytes a frame, the event count, 16 bytes an event, marker.
  const std::int64_t events_at = 36 + 27 * 10;
  // With ten frames and five events the count is at 306, the marker at 390 and the end of rider 1
  // at 394.
  const std::int64_t marker_at = events_at + 4 + 16 * 5;
  const std::int64_t second_at = marker_at + 4;
  // Checks the layout sums against the writer's real output, since the cuts and patches below all
  // rest on these offsets.
  ASSERT_EQ(static_cast<std::int64_t>(whole_one.size()), second_at);

  // Both helpers take the string by value, so the whole replays stay intact for the next case.
  const auto cut = [](std::string s, std::int64_t size) {
    s.resize(static_cast<std::size_t>(size));
    return s;
  };
  const auto put32 = [](std::string s, std::int64_t at, std::int32_t v) {
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  std::string flagged = put32(whole_one, 8, 1);  // a second rider promised, none there
  struct Case {
    const char* What;
    std::string Bytes;
    RideFault Fault;
    int Rider;
    // For a cut file this is where the bytes end; for a refused count or marker it is where that
    // number is stored.
    std::int64_t Offset;
    // The number that was refused, or 0 where none could be read.
    std::int64_t Value;
    std::size_t Riders, Events;  // of the last rider kept
  };
  // A count is refused as a whole when the bytes left cannot hold it. Six events from 310 would
  // need 96 bytes and end at 406, past 394, so no event is kept, though five are there. Events
  // already read survive a bad or absent marker, and a rider whose frames do not fit is not added
  // at all.
  const std::vector<Case> cases = {
      {"cut before the event count", cut(whole_one, events_at + 2), RideFault::CutShort, 1,
       events_at + 2, 0, 1, 0},
      {"event count beyond the file", put32(whole_one, events_at, 6),
       RideFault::EventCountBeyondFile, 1, events_at, 6, 1, 0},
      {"negative event count", put32(whole_one, events_at, -1), RideFault::EventCountBeyondFile, 1,
       events_at, -1, 1, 0},
      {"cut inside the events", cut(whole_one, marker_at - 3), RideFault::EventCountBeyondFile, 1,
       events_at, 5, 1, 0},
      {"cut before the end marker", cut(whole_one, marker_at), RideFault::CutShort, 1, marker_at, 0,
       1, 5},
      {"another end marker", put32(whole_one, marker_at, 12345), RideFault::NoEndMarker, 1,
       marker_at, 12345, 1, 5},
      {"second rider not there", flagged, RideFault::SecondRiderMissing, 2, second_at, 0, 1, 5},
      {"second rider's frames beyond the file", cut(whole_two, second_at + 36 + 27 * 10 - 1),
       RideFault::FrameCountBeyondFile, 2, second_at, 10, 1, 5},
      {"second rider's header cut", cut(whole_two, second_at + 2), RideFault::CutShort, 2,
       second_at + 2, 0, 1, 5},
      {"second rider without its end marker", cut(whole_two, whole_two.size() - 4),
       RideFault::CutShort, 2, static_cast<std::int64_t>(whole_two.size()) - 4, 0, 2, 5},
      {"rider 1's frames beyond the file", put32(whole_one, 0, 1000),
       RideFault::FrameCountBeyondFile, 1, 0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const Ride ride = RideOf(c.Bytes);
    // One damage must give one problem, with no follow-on reports from the bytes after it.
    ASSERT_EQ(ride.Problems.size(), 1u);
    EXPECT_EQ(ride.Problems[0].Fault, c.Fault);
    EXPECT_EQ(ride.Problems[0].Rider, c.Rider);
    EXPECT_EQ(ride.Problems[0].Offset, c.Offset);
    EXPECT_EQ(ride.Problems[0].Value, c.Value);
    ASSERT_EQ(ride.Riders.size(), c.Riders);
    // With no rider kept, Riders[0] and back() below would be undefined.
    if (c.Riders == 0) continue;
    // Every frame before the damage is kept.
    EXPECT_EQ(ride.Riders[0].Frames.size(), 10u);
    EXPECT_EQ(ride.Riders.back().Events.size(), c.Events);
  }
}

TEST(RideReader, ADamagedEventIsLeftOutAloneWithItsProblem) {
  // Four frames: the ride's last frame is 3, at 0.1 s.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* What;
    ReplayEvent Event;
    RideFault Fault;
    std::int64_t Value;
  };
  // The limits are tested from both sides. A time of 3.6 frames is refused while the last good
  // event, at 3.4, is kept, so the bound lies past the exact time of frame 3. With 10 objects,
  // number 10 is the first one refused and 9 is kept.
  const std::vector<Case> cases = {
      {"time not a number", {nan, 1, 0, 0, 0}, RideFault::EventTimeNotNumber, 0},
      {"time negative", {Stored(-0.01), 1, 0, 0, 0}, RideFault::EventTimeNegative, 0},
      {"past the ride", {Stored(3.6 / 30), 1, 0, 0, 0}, RideFault::EventTimePastRide, 0},
      {"object beyond the level", {Stored(0.05), 10, 0, 0, 0}, RideFault::ObjectBeyondLevel, 10},
      {"object negative", {Stored(0.05), -1, 0, 0, 0}, RideFault::ObjectBeyondLevel, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ReplayDescription replay{131, 7, "a.lev", Frames(4, 1)};
    // The damaged event sits between two good ones, which shows that reading goes on after it.
    replay.Events = {{0, 3, 0, 0, 0}, c.Event, {Stored(3.4 / 30), 9, 0, 0, 0}};
    const Ride ride = RideOf(samples::ReplayBytes(replay), 10);
    ASSERT_EQ(ride.Problems.size(), 1u);
    EXPECT_EQ(ride.Problems[0].Fault, c.Fault);
    // Header, four frames, event count and first event: 36 + 108 + 4 + 16 = 164. The offset is the
    // start of the damaged event, even when its object number is at fault.
    EXPECT_EQ(ride.Problems[0].Offset, 36 + 27 * 4 + 4 + 16);
    EXPECT_EQ(ride.Problems[0].Value, c.Value);
    ASSERT_EQ(ride.Riders.size(), 1u);
    // The events on either side, the last one at the ride's last frame, are kept.
    ASSERT_EQ(ride.Riders[0].Events.size(), 2u);
    EXPECT_EQ(ride.Riders[0].Events[0].Object, 3);
    EXPECT_EQ(ride.Riders[0].Events[1].Object, 9);
  }
}

}  // namespace
}  // namespace velmora
