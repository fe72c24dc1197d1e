// The PNG encoder on scenes made here: exact pixels at every small size, the file's layout, the
// palette's order, the fallbacks beyond 16 and 256 colours, strips on several threads, and an
// encoder reused from map to map.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "formats/png_encoder.h"
#include "png_checks.h"
#include "png_reading.h"
#include "scenes.h"

namespace velmora {
namespace {

using test::ChunkSequence;
using test::ExpectDecodesTo;
using test::RandomScene;
using test::ReadStructure;

std::vector<std::uint8_t> Encoded(const Bitmap& map, const PngOptions& options = {}) {
  std::vector<std::uint8_t> png;
  PngEncoder(options).Encode(map, png);
  return png;
}

std::set<Color> ColorsOf(const Bitmap& map) {
  std::set<Color> found;
  for (std::int32_t y = 0; y < map.Height(); ++y)
    for (std::int32_t x = 0; x < map.Width(); ++x) found.insert(map.Pixel(x, y));
  return found;
}

// A map of n different colours, then the first colour again to the end.
Bitmap ManyColors(int n, std::int32_t width, std::int32_t height) {
  Bitmap b = Bitmap::Create(width, height);
  for (int i = 0; i < width * height; ++i) {
    const int k = i < n ? i : 0;
    b.SetPixel(i % width, i / width,
               MakeColor(static_cast<std::uint8_t>(k * 7), static_cast<std::uint8_t>(k >> 3),
                         static_cast<std::uint8_t>(255 - k)));
  }
  return b;
}

TEST(PngScenes, EverySmallSizeDecodesToItsPixels) {
  std::mt19937 rng(1165);
  std::uniform_int_distribution<std::int32_t> height(1, 30);
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
  for (std::int32_t w = 1; w <= 40; ++w) sizes.push_back({w, height(rng)});
  for (const std::int32_t n : {1, 2, 3, 7, 8, 9, 16, 17, 255, 1001}) {
    sizes.push_back({n, 1});  // one row
    sizes.push_back({1, n});  // one column
  }
  PngEncoder encoder;  // one encoder for all, as a batch worker keeps it
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const Bitmap map = RandomScene(rng, w, h, test::DefaultMapColors());
    std::vector<std::uint8_t> png;
    encoder.Encode(map, png);
    ExpectDecodesTo(map, png);
    EXPECT_EQ(encoder.EncodedPixels(), PngPixels::Indexed4);
  }
}

TEST(PngLayout, HeaderPaletteOneRunOfDataAndTheEnd) {
  std::mt19937 rng(7);
  const Bitmap map = RandomScene(rng, 333, 97, test::DefaultMapColors());
  // Small strips and chunks, so that the data is many chunks.
  const std::vector<std::uint8_t> png = Encoded(map, {.StripRows = 10, .MaxChunkBytes = 100});
  const test::PngStructure s = ReadStructure(png);
  ASSERT_EQ(s.Problem, "");
  EXPECT_EQ(ChunkSequence(s), "IHDR PLTE IDAT IEND");
  EXPECT_EQ(s.Width, 333u);
  EXPECT_EQ(s.Height, 97u);
  EXPECT_EQ(s.BitDepth, 4);
  EXPECT_EQ(s.ColorType, 3);
  std::size_t idat = 0;
  for (const test::Chunk& c : s.Chunks) {
    EXPECT_TRUE(c.CrcOk) << c.Type;
    if (c.Type != "IDAT") continue;
    ++idat;
    EXPECT_LE(c.Data.size(), 100u);
  }
  EXPECT_GT(idat, 10u);
  EXPECT_TRUE(s.Chunks.back().Data.empty());  // IEND
  ExpectDecodesTo(map, png);
}

TEST(PngPalette, IsTheColoursPresentByValueWhereverTheyAre) {
  std::mt19937 rng(11);
  const std::vector<Color> colors = test::DefaultMapColors();
  const Bitmap a = RandomScene(rng, 64, 48, colors);
  Bitmap mirrored = Bitmap::Create(64, 48);  // a drawn upside down and mirrored
  for (std::int32_t y = 0; y < 48; ++y)
    for (std::int32_t x = 0; x < 64; ++x) mirrored.SetPixel(x, y, a.Pixel(63 - x, 47 - y));
  const std::vector<Color> without_one(colors.begin() + 1, colors.end());
  const Bitmap& b = mirrored;
  const Bitmap c = RandomScene(rng, 64, 48, without_one);

  for (const Bitmap* map : {&a, &b, &c}) {
    PngEncoder encoder;
    std::vector<std::uint8_t> png;
    encoder.Encode(*map, png);
    const std::set<Color> present = ColorsOf(*map);
    const std::vector<Color> want(present.begin(), present.end());  // ascending 0x00BBGGRR
    EXPECT_EQ(encoder.Palette(), want);
    EXPECT_EQ(ReadStructure(png).Palette, want);
  }
  EXPECT_EQ(ReadStructure(Encoded(a)).Palette, ReadStructure(Encoded(b)).Palette);
}

TEST(PngPixels, MoreColoursThanAFormatHoldsFallBackExactly) {
  struct Case {
    int colors;
    PngPixels pixels;
    int bit_depth;
    int color_type;
  };
  for (const Case& c : {Case{1, PngPixels::Indexed4, 4, 3}, Case{16, PngPixels::Indexed4, 4, 3},
                        Case{17, PngPixels::Indexed8, 8, 3}, Case{256, PngPixels::Indexed8, 8, 3},
                        Case{257, PngPixels::Rgb8, 8, 2}, Case{2000, PngPixels::Rgb8, 8, 2}}) {
    SCOPED_TRACE(c.colors);
    const Bitmap map = ManyColors(c.colors, 61, 59);
    ASSERT_EQ(ColorsOf(map).size(), static_cast<std::size_t>(c.colors));
    // Strips of 3 rows on 3 threads: the colours of different strips are gathered into one
    // palette, and a strip past the 256th colour still turns the whole map to RGB.
    PngEncoder encoder({.Threads = 3, .StripRows = 3});
    std::vector<std::uint8_t> png;
    encoder.Encode(map, png);
    EXPECT_EQ(encoder.EncodedPixels(), c.pixels);
    const test::PngStructure s = ReadStructure(png);
    EXPECT_EQ(s.BitDepth, c.bit_depth);
    EXPECT_EQ(s.ColorType, c.color_type);
    EXPECT_EQ(s.Palette.size(), c.color_type == 3 ? static_cast<std::size_t>(c.colors) : 0u);
    ExpectDecodesTo(map, png);
  }
}

TEST(PngStrips, AnyNumberOfThreadsWritesTheSameFile) {
  std::mt19937 rng(3);
  // 1100 x 2000 is three strips of the default size; 57 x 203 in strips of 5 rows is 41.
  const Bitmap large = RandomScene(rng, 1100, 2000, test::DefaultMapColors());
  const Bitmap narrow = RandomScene(rng, 57, 203, test::DefaultMapColors());
  for (const auto& [map, rows, strips] : {std::tuple{&large, 0, 3u}, std::tuple{&narrow, 5, 41u}}) {
    SCOPED_TRACE(map->Width());
    const std::vector<std::uint8_t> one = Encoded(*map, {.Threads = 1, .StripRows = rows});
    std::size_t idat = 0;
    for (const test::Chunk& c : ReadStructure(one).Chunks) idat += c.Type == "IDAT";
    EXPECT_EQ(idat, strips);
    ExpectDecodesTo(*map, one);
    for (const unsigned threads : {0u, 2u, 7u}) {
      SCOPED_TRACE(threads);
      EXPECT_TRUE(Encoded(*map, {.Threads = threads, .StripRows = rows}) == one);
    }
  }
}

TEST(PngSegments, PiecesOfAnyRowsWithinStripsOfAnyRowsDecodeExactlyOnAnyThreads) {
  // Each piece of a strip is compressed from a reset compressor and ends byte-aligned; a piece
  // cut short by its strip's end, a piece of one row, and pieces longer than the strip.
  std::mt19937 rng(29);
  const Bitmap map = RandomScene(rng, 57, 203, test::DefaultMapColors());
  const Bitmap wide = RandomScene(rng, 3001, 90, test::DefaultMapColors());
  for (const auto& [picture, strip, segment] :
       {std::tuple{&map, 0, 1}, std::tuple{&map, 5, 2}, std::tuple{&map, 9, 4},
        std::tuple{&map, 5, 7}, std::tuple{&map, 0, 0}, std::tuple{&wide, 0, 0},
        std::tuple{&wide, 40, 3}}) {
    SCOPED_TRACE(std::to_string(picture->Width()) + ": strips of " + std::to_string(strip) +
                 ", pieces of " + std::to_string(segment));
    const PngOptions options{.Threads = 1, .StripRows = strip, .SegmentRows = segment};
    const std::vector<std::uint8_t> one = Encoded(*picture, options);
    ExpectDecodesTo(*picture, one);
    PngOptions threaded = options;
    threaded.Threads = 3;
    EXPECT_TRUE(Encoded(*picture, threaded) == one);
  }
}

TEST(PngStrips, AStripOfNoiseAmongMapLikeOnesDecodesExactlyOnAnyThreads) {
  // The colour scan keeps a map-like strip's runs and packs its rows from them; a strip of noise
  // has too many runs to keep and is packed from the bitmap's rows again. Both in one file.
  std::mt19937 rng(11);
  const std::vector<Color> colors = test::DefaultMapColors();
  const Bitmap scene = RandomScene(rng, 200, 60, colors);
  Bitmap map = Bitmap::Create(200, 60);
  std::uniform_int_distribution<std::size_t> any(0, colors.size() - 1);
  for (std::int32_t y = 0; y < 60; ++y)
    for (std::int32_t x = 0; x < 200; ++x)
      map.SetPixel(x, y, y >= 20 && y < 40 ? colors[any(rng)] : scene.Pixel(x, y));
  const std::vector<std::uint8_t> one = Encoded(map, {.Threads = 1, .StripRows = 20});
  ExpectDecodesTo(map, one);
  EXPECT_TRUE(Encoded(map, {.Threads = 3, .StripRows = 20}) == one);
  // Strips that cut across the noise: each has runs to keep, some too many.
  ExpectDecodesTo(map, Encoded(map, {.Threads = 2, .StripRows = 7}));
}

TEST(PngEncoder, ReusedFromMapToMapWritesWhatAFreshOneWrites) {
  std::mt19937 rng(5);
  const Bitmap many_strips = RandomScene(rng, 301, 400, test::DefaultMapColors());
  const Bitmap rgb = ManyColors(400, 40, 30);
  const Bitmap tiny = RandomScene(rng, 3, 2, {MakeColor(1, 2, 3), MakeColor(4, 5, 6)});
  const PngOptions options{.Threads = 3, .StripRows = 9};
  PngEncoder reused(options);
  for (const Bitmap* map : {&many_strips, &rgb, &tiny, &many_strips, &tiny, &rgb}) {
    SCOPED_TRACE(map->Width());
    std::vector<std::uint8_t> png;
    reused.Encode(*map, png);
    EXPECT_TRUE(png == Encoded(*map, options));
    ExpectDecodesTo(*map, png);
  }
}

// A sink that keeps what it is told and given, and can fail at its nth write.
class RecordingSink final : public ByteSink {
 public:
  explicit RecordingSink(int fail_at = 0) : fail_at_(fail_at) {}
  void Write(const void* data, std::size_t size) override {
    if (++writes_ == fail_at_) throw std::runtime_error("disk full");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    Bytes.insert(Bytes.end(), bytes, bytes + size);
  }
  void Reserve(std::uint64_t total_bytes) override {
    EXPECT_EQ(writes_, 0) << "the size is told before the first write";
    Reserved = total_bytes;
  }
  std::vector<std::uint8_t> Bytes;
  std::uint64_t Reserved = 0;

 private:
  int fail_at_;
  int writes_ = 0;
};

TEST(PngEncoder, SinkIsToldTheSizeThenGetsTheSameBytesAndItsFailureEndsTheEncode) {
  std::mt19937 rng(9);
  const Bitmap map = RandomScene(rng, 500, 300, test::DefaultMapColors());
  // Strips of 20 rows and chunks of 1000 bytes: a size made of many IDAT chunks.
  for (const PngOptions options :
       {PngOptions{.StripRows = 20}, PngOptions{.StripRows = 20, .MaxChunkBytes = 1000}}) {
    SCOPED_TRACE(options.MaxChunkBytes);
    PngEncoder encoder(options);
    RecordingSink sink;
    encoder.Encode(map, sink);
    EXPECT_TRUE(sink.Bytes == Encoded(map, options));
    EXPECT_EQ(sink.Reserved, sink.Bytes.size());

    RecordingSink failing(1);
    EXPECT_THROW(encoder.Encode(map, failing), std::runtime_error);
    std::vector<std::uint8_t> again;  // the encoder still works after a failed write
    encoder.Encode(map, again);
    EXPECT_TRUE(again == sink.Bytes);
  }
}

TEST(PngEncoder, EmptyMapHasNoPng) {
  std::vector<std::uint8_t> png;
  EXPECT_THROW(PngEncoder().Encode(Bitmap(), png), std::invalid_argument);
  EXPECT_THROW(PngEncoder().Encode(Bitmap::Create(0, 5), png), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
