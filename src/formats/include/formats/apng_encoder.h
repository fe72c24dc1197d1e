// The ride as an animated PNG, written a frame at a time. The first frame is the whole map, as
// the file's default image (IDAT, blended as the source); each later frame stores only the
// smallest rectangle of pixels that changed from the frame before, blended over it, with the
// unchanged pixels inside the rectangle transparent. The encoder keeps only the previous
// frame's pixels to compare against, never the frames before it.
//
// Like the static PNG, the colours are a palette, ordered by their 0x00BBGGRR value, after one
// fully transparent index (0): 4 bits a pixel for up to 15 colours, 8 bits for up to 255. The
// palette is fixed by the first frame, with the colours the caller says later frames may add;
// when those are more than 255 the file is 8-bit RGBA instead, transparent by alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "colours/map_colors.h"
#include "platform/byte_sink.h"
#include "render/bitmap.h"

namespace velmora {

struct ApngOptions {
  // The frames that will be added: the file's frame count comes before the first frame. At
  // least 1.
  std::uint32_t Frames = 1;
  // Every frame but the last is shown DelayNum / DelayDen seconds, the last LastDelayNum /
  // LastDelayDen (a denominator of 0 means hundredths, as the format has it).
  std::uint16_t DelayNum = 1;
  std::uint16_t DelayDen = 30;
  std::uint16_t LastDelayNum = 2;
  std::uint16_t LastDelayDen = 1;
  // Times the animation is played; 0 loops it forever.
  std::uint32_t Plays = 0;
  // Colours a later frame may show that the first frame may lack (a rider's colour, say).
  std::vector<Color> Colors;
};

// A rectangle of a frame's pixels.
struct FrameRect {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

class ApngEncoder {
 public:
  // The file goes to the sink as the frames come, gathered into writes of some 64 KiB, the rest
  // with the last frame; the sink must outlive the encoder, and an error it throws ends the file.
  // Frames 0, or more than the file's sequence numbers can count, is std::invalid_argument.
  ApngEncoder(ByteSink& sink, const ApngOptions& options);
  ~ApngEncoder();
  ApngEncoder(const ApngEncoder&) = delete;
  ApngEncoder& operator=(const ApngEncoder&) = delete;

  // The next frame, of the first frame's size (an empty first frame, or another size, is
  // std::invalid_argument). A later frame with a colour the palette lacks is
  // std::invalid_argument too, and nothing of it is written. A frame beyond the count told is
  // std::logic_error; the last one told ends the file.
  void Add(const Bitmap& frame);
  // The same, where the caller knows that every pixel outside `changed` is as in the previous
  // frame: only the pixels inside it are compared, which spares a large map's frames a scan of
  // the whole. Ignored for the first frame.
  void Add(const Bitmap& frame, const FrameRect& changed);

  std::uint32_t FramesAdded() const;
  // After the first frame: whether the file is indexed, and its colours (without the
  // transparent index; empty for RGBA).
  bool Indexed() const;
  const std::vector<Color>& Palette() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora
