// The animated PNG encoder, read back by the tests' own reader, which composites each frame onto
// the canvas: every frame shows exactly the bitmap given, for a square moving over a map, a
// frame like the one before, a frame that changes everything, a 1 x 1 image, more colours than
// a palette holds; the frames' rectangles, numbering, delays and loop; libpng reading the first
// frame as the plain image; and the frames refused.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/apng_encoder.h"
#include "png_reading.h"

namespace velmora {
namespace {

using test::ApngAnimation;
using test::ReadAnimation;
using test::RgbOf;

const Color kSky = MakeColor(0x20, 0x40, 0xA0);
const Color kGround = MakeColor(0x60, 0x40, 0x20);
const Color kOutline = MakeColor(0xFF, 0xFF, 0xFF);
const Color kRider = MakeColor(0xFF, 0x00, 0x00);
const Color kPath = MakeColor(0xFF, 0xC0, 0x00);

Bitmap Copy(const Bitmap& b) {
  Bitmap c = Bitmap::Create(b.Width(), b.Height());
  for (std::int32_t y = 0; y < b.Height(); ++y)
    std::memcpy(c.Row(y), b.Row(y), 3 * static_cast<std::size_t>(b.Width()));
  return c;
}

// Copies of the bitmaps, in order (a bitmap itself only moves).
std::vector<Bitmap> Frames(std::initializer_list<const Bitmap*> bitmaps) {
  std::vector<Bitmap> out;
  for (const Bitmap* b : bitmaps) out.push_back(Copy(*b));
  return out;
}

std::vector<Bitmap> Copies(const std::vector<Bitmap>& frames) {
  std::vector<Bitmap> out;
  for (const Bitmap& b : frames) out.push_back(Copy(b));
  return out;
}

void Fill(Bitmap& b, std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, Color c) {
  for (std::int32_t y = std::max(y0, 0); y < std::min(y0 + h, b.Height()); ++y)
    for (std::int32_t x = std::max(x0, 0); x < std::min(x0 + w, b.Width()); ++x)
      b.SetPixel(x, y, c);
}

// Sky over a ground of an ellipse, its edge outlined.
Bitmap MapLike(std::int32_t w, std::int32_t h) {
  Bitmap b = Bitmap::Create(w, h);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.2), dy = (y - h / 1.5) / (h / 2.5);
      const double d = dx * dx + dy * dy;
      b.SetPixel(x, y, d < 0.9 ? kGround : d < 1.0 ? kOutline : kSky);
    }
  }
  return b;
}

// The ride over the map: at frame k a 5 x 5 bike at (4 + 3k, 10 + k), its path of 3 x 2 steps
// out behind it.
std::vector<Bitmap> Ride(const Bitmap& map, int frames) {
  std::vector<Bitmap> out;
  Bitmap path = Copy(map);
  for (int k = 0; k < frames; ++k) {
    Fill(path, 4 + 3 * k - 2, 10 + k + 1, 3, 2, kPath);
    Bitmap frame = Copy(path);
    Fill(frame, 4 + 3 * k, 10 + k, 5, 5, kRider);
    out.push_back(std::move(frame));
  }
  return out;
}

// The colours the tests' later frames bring.
ApngOptions Told() {
  ApngOptions options;
  options.Colors = {kRider, MakeColor(0, 0, 0)};
  return options;
}

std::vector<std::uint8_t> Encode(const std::vector<Bitmap>& frames, ApngOptions options = {}) {
  options.Frames = static_cast<std::uint32_t>(frames.size());
  MemorySink sink;
  ApngEncoder encoder(sink, options);
  for (const Bitmap& f : frames) encoder.Add(f);
  return {sink.Bytes().begin(), sink.Bytes().end()};
}

// Every frame composites to its bitmap, numbered and timed as told.
void ExpectFrames(const std::vector<Bitmap>& frames, const std::vector<std::uint8_t>& png,
                  const ApngOptions& options = {}) {
  const ApngAnimation a = ReadAnimation(png);
  ASSERT_EQ(a.Problem, "");
  ASSERT_EQ(a.Frames.size(), frames.size());
  EXPECT_EQ(a.NumFrames, frames.size());
  EXPECT_EQ(a.NumPlays, options.Plays);
  EXPECT_TRUE(a.FirstFrameIsDefault);
  for (std::size_t i = 0; i < a.Sequence.size(); ++i) EXPECT_EQ(a.Sequence[i], i);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const test::ApngFrame& f = a.Frames[k];
    const bool last = k + 1 == frames.size();
    EXPECT_EQ(f.DelayNum, last ? options.LastDelayNum : options.DelayNum);
    EXPECT_EQ(f.DelayDen, last ? options.LastDelayDen : options.DelayDen);
    EXPECT_EQ(f.Dispose, 0);
    EXPECT_EQ(f.Blend, k == 0 ? 0 : 1);
    EXPECT_TRUE(f.Opaque);
    EXPECT_EQ(test::FirstDifference(RgbOf(frames[k]), f.Rgb, a.Width), "");
  }
}

TEST(ApngEncoder, EveryFrameCompositesToItsBitmap) {
  const Bitmap map = MapLike(61, 40);
  std::vector<Bitmap> ride = Ride(map, 6);
  std::vector<Bitmap> still = Copies(ride);  // a frame like the one before, twice
  still.insert(still.begin() + 3, Copy(still[2]));
  still.insert(still.begin() + 3, Copy(still[2]));
  std::vector<Bitmap> flood = Copies(ride);  // every pixel changes, then back
  Bitmap all = Bitmap::Create(61, 40);
  Fill(all, 0, 0, 61, 40, kOutline);
  flood.insert(flood.begin() + 2, std::move(all));
  Bitmap corner = Bitmap::Create(1, 1);  // 1 x 1, black, unchanged, then red, then black
  Bitmap other = Copy(corner);
  other.SetPixel(0, 0, kRider);
  const struct {
    const char* name;
    std::vector<Bitmap> frames;
  } cases[] = {
      {"ride", std::move(ride)},
      {"unchanged frames", std::move(still)},
      {"everything changes", std::move(flood)},
      {"1 x 1", Frames({&corner, &corner, &other, &corner})},
      {"one frame", Frames({&map})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFrames(c.frames, Encode(c.frames, Told()));
  }
}

TEST(ApngEncoder, LaterFramesStoreOnlyTheChangedRectangle) {
  const Bitmap map = MapLike(61, 40);
  std::vector<Bitmap> frames = Ride(map, 3);
  frames.push_back(Copy(frames.back()));
  frames.push_back(Bitmap::Create(61, 40));
  const ApngAnimation a = ReadAnimation(Encode(frames, Told()));
  ASSERT_EQ(a.Problem, "");
  ASSERT_EQ(a.Frames.size(), 5u);
  struct Rect {
    std::uint32_t x, y, w, h;
  };
  // The first frame is the whole map; then the old bike's place and the new one's (bike k at
  // (4 + 3k, 10 + k)), which holds the path's new step; one pixel for the unchanged frame; all
  // for the black one.
  const Rect want[] = {{0, 0, 61, 40}, {4, 10, 8, 6}, {7, 11, 8, 6}, {0, 0, 1, 1}, {0, 0, 61, 40}};
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const test::ApngFrame& f = a.Frames[k];
    EXPECT_EQ(f.X, want[k].x);
    EXPECT_EQ(f.Y, want[k].y);
    EXPECT_EQ(f.Width, want[k].w);
    EXPECT_EQ(f.Height, want[k].h);
  }
  // The sequence numbers run on through the fcTL and fdAT chunks, the IDAT taking none.
  EXPECT_EQ(a.Sequence.size(), 1 + 2 * 4u);
}

TEST(ApngEncoder, DelaysAndPlaysAreAsTold) {
  const std::vector<Bitmap> frames = Ride(MapLike(20, 30), 4);
  ApngOptions options;
  options.DelayNum = 5;
  options.DelayDen = 24;  // 4.8 frames a second
  options.LastDelayNum = 2;
  options.LastDelayDen = 1;
  options.Plays = 3;
  ExpectFrames(frames, Encode(frames, options), options);
  const std::vector<Bitmap> one = Frames({&frames[0]});
  ExpectFrames(one, Encode(one, options), options);  // the last is the first
}

TEST(ApngEncoder, ThePlainImageIsTheFirstFrame) {
  const std::vector<Bitmap> frames = Ride(MapLike(33, 21), 3);
  const std::vector<std::uint8_t> png = Encode(frames);
  const test::PngStructure s = test::ReadStructure(png);
  ASSERT_EQ(s.Problem, "");
  EXPECT_EQ(s.BitDepth, 4);
  EXPECT_EQ(test::ChunkSequence(s), "IHDR PLTE tRNS acTL fcTL IDAT fcTL fdAT fcTL fdAT IEND");
  EXPECT_EQ(test::FirstDifference(RgbOf(frames[0]), s.Rgb, 33), "");
#if VELMORA_TEST_LIBPNG
  const test::LibpngImage lib = test::DecodeWithLibpng(png);
  ASSERT_EQ(lib.Problem, "");
  EXPECT_EQ(lib.Width, 33u);
  EXPECT_EQ(lib.Height, 21u);
  EXPECT_EQ(test::FirstDifference(RgbOf(frames[0]), lib.Rgb, 33), "");
#endif
}

// A black map with n - 1 further colours from the first row on.
Bitmap Colors(int n, std::int32_t w, std::int32_t h) {
  Bitmap b = Bitmap::Create(w, h);
  for (int i = 1; i < n; ++i)
    b.SetPixel((i - 1) % w, (i - 1) / w,
               MakeColor(static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(i >> 8)));
  return b;
}

TEST(ApngEncoder, PaletteSizesAndTheRgbaFallback) {
  // 15 colours and the transparent index fit 4 bits; 255 fit 8 bits; 256 are RGBA.
  const struct {
    int colors;
    int depth, type;
  } cases[] = {{15, 4, 3}, {16, 8, 3}, {255, 8, 3}, {256, 8, 6}, {400, 8, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colors) + " colours");
    const Bitmap first = Colors(c.colors, 30, 20);
    std::vector<Bitmap> frames = Frames({&first, &first, &first});
    Fill(frames[1], 3, 15, 4, 4, first.Pixel(0, 0));
    Fill(frames[2], 20, 16, 3, 3, first.Pixel(1, 0));
    Fill(frames[2], 0, 0, 1, 1, first.Pixel(2, 0));
    Fill(frames[2], 29, 19, 1, 1, first.Pixel(0, 0));
    const std::vector<std::uint8_t> png = Encode(frames);
    const test::PngStructure s = test::ReadStructure(png);
    EXPECT_EQ(s.Chunks[0].Data[8], c.depth);
    EXPECT_EQ(s.Chunks[0].Data[9], c.type);
    ExpectFrames(frames, png);
  }
}

TEST(ApngEncoder, ColoursALaterFrameBringsMustBeTold) {
  const Bitmap map = MapLike(30, 20);
  std::vector<Bitmap> frames = Frames({&map, &map});
  Fill(frames[1], 2, 2, 3, 3, kRider);  // the first frame lacks it

  ApngOptions told;
  told.Colors = {kRider, kPath};
  ExpectFrames(frames, Encode(frames, told));

  MemorySink sink;
  ApngOptions untold;
  untold.Frames = 2;
  ApngEncoder encoder(sink, untold);
  encoder.Add(frames[0]);
  const std::size_t before = sink.Bytes().size();
  try {
    encoder.Add(frames[1]);
    FAIL() << "the colour was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("#ff0000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(sink.Bytes().size(), before);
  EXPECT_EQ(encoder.FramesAdded(), 1u);
}

TEST(ApngEncoder, AChangedRectangleToldGivesTheSameFile) {
  const std::vector<Bitmap> frames = Ride(MapLike(61, 40), 5);
  ApngOptions options;
  options.Frames = 5;
  MemorySink sink;
  ApngEncoder encoder(sink, options);
  encoder.Add(frames[0], FrameRect{0, 0, 1, 1});  // the first frame is whole regardless
  for (int k = 1; k < 5; ++k) encoder.Add(frames[k], FrameRect{3 * k, 9 + k, 9, 7});
  EXPECT_EQ(std::vector<std::uint8_t>(sink.Bytes().begin(), sink.Bytes().end()), Encode(frames));
}

TEST(ApngEncoder, RefusesWhatItCannotWrite) {
  MemorySink sink;
  ApngOptions none;
  none.Frames = 0;
  EXPECT_THROW(ApngEncoder(sink, none), std::invalid_argument);
  ApngOptions two;
  two.Frames = 2;
  ApngEncoder encoder(sink, two);
  EXPECT_THROW(encoder.Add(Bitmap{}), std::invalid_argument);
  encoder.Add(Bitmap::Create(4, 3));
  EXPECT_THROW(encoder.Add(Bitmap::Create(3, 4)), std::invalid_argument);
  encoder.Add(Bitmap::Create(4, 3));
  EXPECT_THROW(encoder.Add(Bitmap::Create(4, 3)), std::logic_error);
  EXPECT_EQ(ReadAnimation({sink.Bytes().begin(), sink.Bytes().end()}).Problem, "");
}

}  // namespace
}  // namespace velmora
