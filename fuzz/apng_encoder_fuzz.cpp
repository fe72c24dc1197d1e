// The animated PNG encoder on short runs of small frames built from the input: a first frame of
// rectangles in up to 256 colours (so an indexed file of 4 or 8 bits, or RGBA), then frames that
// each paint a few more, some with the changed rectangle told. Read back by the tests' reader,
// every frame composited onto the canvas is exactly the bitmap given, and the frames are
// numbered in order; libpng reads the file's plain image as the first frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/apng_encoder.h"
#include "formats/png_reading.h"
#include "fuzz_map.h"

namespace {

using velmora::Bitmap;
using velmora::Color;
using velmora::FrameRect;

// The input's colour i of the pool: 256 distinct ones.
Color PoolColor(std::uint8_t i) {
  return velmora::MakeColor(i, static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(~i));
}

// Paints a rectangle of the input's, clipped, and returns it clipped.
FrameRect PaintRect(velmora::fuzz::FuzzBytes& in, Bitmap& b, int pool) {
  const std::int32_t x = in.Next() % b.Width(), y = in.Next() % b.Height();
  const std::int32_t w = std::min<std::int32_t>(1 + in.Next() % 8, b.Width() - x);
  const std::int32_t h = std::min<std::int32_t>(1 + in.Next() % 8, b.Height() - y);
  const Color c = PoolColor(static_cast<std::uint8_t>(in.Next() % pool));
  for (std::int32_t yy = y; yy < y + h; ++yy)
    for (std::int32_t xx = x; xx < x + w; ++xx) b.SetPixel(xx, yy, c);
  return FrameRect{x, y, w, h};
}

FrameRect Union(const FrameRect& a, const FrameRect& b) {
  if (a.Width == 0) return b;
  const std::int32_t x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
  const std::int32_t x1 = std::max(a.X + a.Width, b.X + b.Width);
  const std::int32_t y1 = std::max(a.Y + a.Height, b.Y + b.Height);
  return FrameRect{x0, y0, x1 - x0, y1 - y0};
}

void Fuzz(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::FuzzBytes in(data, size);
  const std::int32_t width = 1 + in.Next() % 24, height = 1 + in.Next() % 24;
  const int count = 1 + in.Next() % 8;
  const int pool = 1 + in.Next();
  velmora::ApngOptions options;
  options.Frames = static_cast<std::uint32_t>(count);
  options.DelayNum = in.Next();
  options.DelayDen = in.Next();
  for (int i = 0; i < pool; ++i) options.Colors.push_back(PoolColor(static_cast<std::uint8_t>(i)));

  std::vector<Bitmap> frames;
  velmora::MemorySink sink;
  velmora::ApngEncoder encoder(sink, options);
  for (int k = 0; k < count; ++k) {
    Bitmap frame = Bitmap::Create(width, height);
    if (k > 0)
      for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(frame.Row(y), frames.back().Row(y), 3 * static_cast<std::size_t>(width));
    FrameRect changed{};
    const int rects = k == 0 ? in.Next() % 64 : in.Next() % 4;
    for (int r = 0; r < rects; ++r) changed = Union(changed, PaintRect(in, frame, pool));
    if (in.Next() % 2 == 0)
      encoder.Add(frame, changed);
    else
      encoder.Add(frame);
    frames.push_back(std::move(frame));
  }

  const std::vector<std::uint8_t> png(sink.Bytes().begin(), sink.Bytes().end());
  const velmora::test::ApngAnimation a = velmora::test::ReadAnimation(png);
  if (!a.Problem.empty()) throw std::logic_error("the reader: " + a.Problem);
  if (a.NumFrames != options.Frames || a.Frames.size() != frames.size() || !a.FirstFrameIsDefault ||
      a.NumPlays != 0)
    throw std::logic_error("the frames are not as told");
  for (std::size_t i = 0; i < a.Sequence.size(); ++i)
    if (a.Sequence[i] != i) throw std::logic_error("a sequence number out of order");
  for (std::size_t k = 0; k < frames.size(); ++k)
    if (!a.Frames[k].Opaque || a.Frames[k].Rgb != velmora::test::RgbOf(frames[k]))
      throw std::logic_error("frame " + std::to_string(k) + " composites to other pixels");
  const velmora::test::LibpngImage image = velmora::test::DecodeWithLibpng(png);
  if (!image.Problem.empty()) throw std::logic_error("libpng: " + image.Problem);
  if (image.Rgb != velmora::test::RgbOf(frames[0]))
    throw std::logic_error("libpng's plain image is not the first frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz(data, size);  // a broken property throws std::logic_error, which ends the run
  return 0;
}
