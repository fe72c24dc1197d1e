/*
 * Checks the bytes a bitmap is encoded to as BMP, and that saving a map to disk puts the same
 * bytes in the file. The encoder first writes into memory, where the headers, pixels and padding
 * are read back at fixed offsets. The save tests then use that in-memory encoding as the expected
 * contents of the file. Each of them works in its own temporary directory and lists it afterwards,
 * so a stray file or directory left by a save would show.
 */
#include "render/map_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian: the loop starts at the highest byte, at + 3, so the bytes 36 00 00 00 (hex) read
// as 54. The cast to uint8_t matters where char is signed, since a byte of 0x80 or more would
// otherwise spread its sign over the higher bits. Reading past the end throws from at().
std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s.at(at + i));
  return v;
}
std::uint16_t U16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s.at(at)) |
                                    static_cast<std::uint8_t>(s.at(at + 1)) << 8);
}

// A colour that differs at every pixel, so a misplaced byte shows.
Color PixelColour(int x, int y) { return MakeColor(std::uint8_t(x * 40 + 1), std::uint8_t(y * 30 + 2), std::uint8_t(x + y + 3)); }

std::string Bmp(const Bitmap& b) {
  MemorySink sink;
  EncodeMap(b, MapFormat::Bmp, sink);
  return sink.Bytes();
}

// Widths 1 to 5 give 3, 6, 9, 12 and 15 bytes of pixels in a row, so the padding is 1, 2, 3, 0 and
// 1 bytes: each possible amount occurs.
TEST(WriteBmp, A24BitBottomUpBitmapWithPaddedRows) {
  for (int w = 1; w <= 5; ++w) {
    const int h = 3;
    Bitmap b = Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, PixelColour(x, y));
    const std::string f = Bmp(b);
    // Rounds the row up to a multiple of four bytes: for w = 5, (15 + 3) / 4 * 4 = 16.
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) / 4 * 4;
    ASSERT_EQ(f.size(), 54 + stride * h) << w;
    EXPECT_EQ(f.substr(0, 2), "BM");
    EXPECT_EQ(U32(f, 2), f.size());
    EXPECT_EQ(U32(f, 6), 0u);
    EXPECT_EQ(U32(f, 10), 54u);
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32(f, 18)), w);
    EXPECT_EQ(static_cast<std::int32_t>(U32(f, 22)), h) << "positive: bottom-up";
    EXPECT_EQ(U16(f, 26), 1);
    EXPECT_EQ(U16(f, 28), 24);
    EXPECT_EQ(U32(f, 30), 0u);
    EXPECT_EQ(U32(f, 34), stride * h);
    EXPECT_EQ(U32(f, 38), 2835u);
    EXPECT_EQ(U32(f, 42), 2835u);
    EXPECT_EQ(U32(f, 46), 0u);
    EXPECT_EQ(U32(f, 50), 0u);
    for (int y = 0; y < h; ++y) {
      // The top row is stored last: with h = 3, y = 0 begins two strides after the headers and y =
      // 2 directly after them.
      const std::size_t row = 54 + stride * static_cast<std::size_t>(h - 1 - y);
      for (int x = 0; x < w; ++x) {
        const Color c = PixelColour(x, y);
        const std::size_t at = row + 3 * static_cast<std::size_t>(x);
        EXPECT_EQ(static_cast<std::uint8_t>(f[at]), BlueOf(c));
        EXPECT_EQ(static_cast<std::uint8_t>(f[at + 1]), GreenOf(c));
        EXPECT_EQ(static_cast<std::uint8_t>(f[at + 2]), RedOf(c));
      }
      for (std::size_t pad = row + 3 * static_cast<std::size_t>(w); pad < row + stride; ++pad)
        EXPECT_EQ(f[pad], '\0') << "padding of row " << y;
    }
  }
}

TEST(WriteBmp, EmptyBitmapIsHeadersOnly) {
  const std::string f = Bmp(Bitmap());
  ASSERT_EQ(f.size(), 54u);
  EXPECT_EQ(U32(f, 2), 54u);
  EXPECT_EQ(U32(f, 18), 0u);
  EXPECT_EQ(U32(f, 22), 0u);
  EXPECT_EQ(U32(f, 34), 0u);
}

Bitmap Small() {
  Bitmap b = Bitmap::Create(2, 2);
  b.SetPixel(1, 0, 0x00FF0000);
  return b;
}

std::vector<std::filesystem::path> Listing(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> v;
  for (const auto& e : std::filesystem::directory_iterator(dir)) v.push_back(e.path().filename());
  return v;
}

TEST(SaveMapFile, WritesTheEncodedMapAndReplacesAnOlderFile) {
  TempDir dir;
  const auto path = dir.Write("map.bmp", "old contents");
  SaveMapFile(Small(), path, MapFormat::Bmp);
  EXPECT_EQ(ReadAll(path), Bmp(Small()));
  EXPECT_EQ(Listing(dir.path()), std::vector<std::filesystem::path>{"map.bmp"});
}

TEST(SaveMapFile, ErrorNamesTheTargetFile) {
  TempDir dir;
  // The directory in between is not created, so the file cannot be created either.
  const auto path = dir.path() / "missing" / "overview.bmp";
  try {
    SaveMapFile(Small(), path, MapFormat::Bmp);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileCreate);
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Listing(dir.path()).empty());
}

}  // namespace
}  // namespace velmora
