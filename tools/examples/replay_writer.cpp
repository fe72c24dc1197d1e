/*
 * Builds replay files column by column: one field for all frames, then the next field, rather than
 * frame after frame. ReplayBytes picks the layout by version, and for each rider writes a header
 * followed by a body. The body always holds the path and, for a whole ride, goes on with the other
 * frame fields, the events and the end marker.
 */
#include "examples/replay_writer.h"

#include "examples/byte_writer.h"

namespace velmora::samples {
namespace {

constexpr std::int32_t kEndMarker = 0x00492F75;

// The member pointer's type picks the width: one byte for the uint8 fields, two for the int16
// ones. The cast to unsigned keeps the bit pattern, so -1 is stored as FF FF.
template <typename T>
void Column(ByteWriter& w, const std::vector<ReplayFrame>& frames, T ReplayFrame::*field) {
  for (const ReplayFrame& f : frames) {
    if constexpr (sizeof(T) == 1)
      w.U8(f.*field);
    else
      w.U16(static_cast<std::uint16_t>(f.*field));
  }
}

// Takes 36 bytes: the second-rider flag is at 8, the level identifier at 16 and the file name at
// 20.
void Header(ByteWriter& w, const ReplayDescription& replay, std::size_t frames, bool second) {
  w.I32(static_cast<std::int32_t>(frames)).I32(replay.Version);
  w.I32(second ? 1 : 0).Zeros(4).I32(replay.LevelIdentifier).Field(replay.LevelFileName, 12);
  w.Zeros(4);
}

// Everything after the header: the path, then for a whole ride the rest.
void Body(ByteWriter& w, const std::vector<ReplayFrame>& frames,
          const std::vector<ReplayEvent>& events, bool whole) {
  // All X values of the ride, then all Y values.
  for (const ReplayFrame& f : frames) w.F32(f.X);
  for (const ReplayFrame& f : frames) w.F32(f.Y);
  if (!whole) return;
  Column(w, frames, &ReplayFrame::LeftWheelX);
  Column(w, frames, &ReplayFrame::LeftWheelY);
  Column(w, frames, &ReplayFrame::RightWheelX);
  Column(w, frames, &ReplayFrame::RightWheelY);
  Column(w, frames, &ReplayFrame::HeadX);
  Column(w, frames, &ReplayFrame::HeadY);
  Column(w, frames, &ReplayFrame::Rotation);
  Column(w, frames, &ReplayFrame::LeftWheelRotation);
  Column(w, frames, &ReplayFrame::RightWheelRotation);
  Column(w, frames, &ReplayFrame::Flags);
  Column(w, frames, &ReplayFrame::BackWheelSpeed);
  Column(w, frames, &ReplayFrame::CollisionStrength);
  // The count and the end marker are written even without events.
  w.I32(static_cast<std::int32_t>(events.size()));
  for (const ReplayEvent& e : events)
    w.F64(e.Time).U16(static_cast<std::uint16_t>(e.Object)).U8(e.Type).U8(e.Unused).F32(e.Value);
  w.I32(kEndMarker);
}

}  // namespace

std::string ReplayBytes(const ReplayDescription& replay) {
  ByteWriter w;
  const auto frames = static_cast<std::int32_t>(replay.Frames.size());
  w.Reserve(40 + 8 * replay.Frames.size());
  if (replay.Version == 120) {
    // Version 120 has a header of 16 bytes with the identifier at 8; events, file name and second
    // rider are left out.
    w.I32(frames).I32(replay.Version).I32(replay.LevelIdentifier).Zeros(4);
    Body(w, replay.Frames, {}, false);
    return w.Take();
  }
  const bool second = replay.SecondRider.has_value();
  Header(w, replay, replay.Frames.size(), second);
  // A second rider overrides PathOnly, because its header has to follow the first rider's end
  // marker.
  Body(w, replay.Frames, replay.Events, !replay.PathOnly || second);
  if (second) {
    Header(w, replay, replay.SecondRider->Frames.size(), false);
    Body(w, replay.SecondRider->Frames, replay.SecondRider->Events, true);
  }
  return w.Take();
}

}  // namespace velmora::samples
