// The map files of every format through the one writer: the bitmap's layout, the format a name
// or an extension gives, each format's bytes reaching a file or a sink unchanged, and the saves
// that are refused leaving the target as it was.
#include "formats/map_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "example_model.h"
#include "examples/bundled_examples.h"
#include "formats/png_encoder.h"
#include "formats/svg_writer.h"
#include "platform/errors.h"
#include "test_files.h"

namespace velmora {
namespace {

// Binary mode keeps line endings as they are, so the result can be compared byte for byte. A file
// that can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number by starting at its last byte and shifting: 36 00 00 00 in hex gives
// 54. The cast to an unsigned byte stops values from 0x80 up being sign-extended, and at() throws
// when a file is too short.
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
Color PixelColour(int x, int y) {
  // The first component changes with the column and the second with the row. At the largest size
  // used, 5 x 3, they reach 161 and 62, so nothing wraps and no two pixels share a colour.
  return MakeColor(std::uint8_t(x * 40 + 1), std::uint8_t(y * 30 + 2), std::uint8_t(x + y + 3));
}

// Encodes through the overload that takes a bitmap alone. Later tests use the result as their
// expected BMP, so they rest on the layout checks just below.
std::string Bmp(const Bitmap& b) {
  MemorySink sink;
  MapWriter().Encode(b, MapFormat::Bmp, sink);
  return sink.Bytes();
}

TEST(WriteBmp, A24BitBottomUpBitmapWithPaddedRows) {
  // Widths 1 to 5 give rows of 3, 6, 9, 12 and 15 bytes, which need 1, 2, 3, 0 and 1 bytes of
  // padding: every possible amount.
  for (int w = 1; w <= 5; ++w) {
    const int h = 3;
    Bitmap b = Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, PixelColour(x, y));
    const std::string f = Bmp(b);
    // Rounds the row up to a multiple of four bytes: at width 5, 15 + 3 = 18, and 18 / 4 * 4 = 16.
    const std::size_t stride = (3 * static_cast<std::size_t>(w) + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. This must be an ASSERT, because
    // the pixel checks below index the string without a bounds check.
    ASSERT_EQ(f.size(), 54 + stride * h) << w;
    EXPECT_EQ(f.substr(0, 2), "BM");
    EXPECT_EQ(U32(f, 2), f.size());
    EXPECT_EQ(U32(f, 6), 0u);
    // The pixels start right after the headers, with no colour table between, as 24-bit pixels
    // need none.
    EXPECT_EQ(U32(f, 10), 54u);
    EXPECT_EQ(U32(f, 14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(U32(f, 18)), w);
    EXPECT_EQ(static_cast<std::int32_t>(U32(f, 22)), h) << "positive: bottom-up";
    EXPECT_EQ(U16(f, 26), 1);
    EXPECT_EQ(U16(f, 28), 24);
    EXPECT_EQ(U32(f, 30), 0u);
    EXPECT_EQ(U32(f, 34), stride * h);
    // Offsets 38 and 42 hold the horizontal and vertical resolution in pixels per metre.
    EXPECT_EQ(U32(f, 38), 2835u);
    EXPECT_EQ(U32(f, 42), 2835u);
    EXPECT_EQ(U32(f, 46), 0u);
    EXPECT_EQ(U32(f, 50), 0u);
    for (int y = 0; y < h; ++y) {
      // The last map row is stored first: with width 5 and height 3, row 2 starts at 54 and row 0
      // at 54 + 16 * 2 = 86.
      const std::size_t row = 54 + stride * static_cast<std::size_t>(h - 1 - y);
      for (int x = 0; x < w; ++x) {
        const Color c = PixelColour(x, y);
        const std::size_t at = row + 3 * static_cast<std::size_t>(x);
        // A 24-bit BMP stores each pixel as blue, green, red.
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

// One pixel differs from the other three, off the diagonal, so a flipped or mirrored image would
// give different bytes. Colours are 0x00BBGGRR, which makes this one blue.
Bitmap Small() {
  Bitmap b = Bitmap::Create(2, 2);
  b.SetPixel(1, 0, 0x00FF0000);
  return b;
}

// Gives bare file names in whatever order the file system lists them, so callers compare either a
// single name or just the count.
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
  // The target being alone in the folder shows that the save left no temporary file behind.
  EXPECT_EQ(Listing(dir.path()), std::vector<std::filesystem::path>{"map.bmp"});
}

TEST(SaveMapFile, ErrorNamesTheTargetFile) {
  TempDir dir;
  const auto path = dir.path() / "missing" / "overview.bmp";
  try {
    SaveMapFile(Small(), path, MapFormat::Bmp);
    // Reached only if the save did not throw. FAIL returns from the test instead of throwing, so
    // the handler below can't swallow it.
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileCreate);
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  // The missing parent folder must not be created either.
  EXPECT_TRUE(Listing(dir.path()).empty());
}

TEST(MapFormat, NamedByItsNameOrItsFilesExtensionInAnyLetterCase) {
  struct Case {
    const char* Text;
    std::optional<MapFormat> ByName;  // MapFormatNamed(Text)
    std::optional<MapFormat> ByPath;  // MapFormatOfPath("dir.x/" + Text)
  };
  const std::optional<MapFormat> none;
  const std::vector<Case> cases = {
      {"bmp", MapFormat::Bmp, none},
      {"PNG", MapFormat::Png, none},
      {"sVg", MapFormat::Svg, none},
      {"map.bmp", none, MapFormat::Bmp},
      {"map.PNG", none, MapFormat::Png},
      {"A.lev.Svg", none, MapFormat::Svg},
      {"map.svgz", none, none},
      {"map.jpg", none, none},
      {"map", none, none},
      {"map.", none, none},
      {".png", none, none},
      {"png.", none, none},
      {"", none, none},
      {"bmp ", none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MapFormatNamed(c.Text), c.ByName);
    // The folder has a format's extension itself, so "map" and "" giving none shows that only the
    // last path component counts. A name such as ".png" is all stem and has no extension.
    EXPECT_EQ(MapFormatOfPath(std::filesystem::path("dir.png") / c.Text), c.ByPath);
  }
  // Each format's name names it, and is its files' extension.
  for (const MapFormat f : AllMapFormats()) {
    EXPECT_EQ(MapFormatNamed(FormatName(f)), f);
    EXPECT_EQ(MapFormatOfPath("map." + std::string(FormatName(f))), f);
  }
  // A new format makes this fail, a reminder to extend the cases above and the raster checks
  // below.
  EXPECT_EQ(AllMapFormats().size(), 3u);
  EXPECT_TRUE(EncodesBitmap(MapFormat::Bmp));
  EXPECT_TRUE(EncodesBitmap(MapFormat::Png));
  EXPECT_FALSE(EncodesBitmap(MapFormat::Svg));
}

// The bitmap has to be drawn from this same level and style: SVG is written from those two, BMP
// and PNG from the bitmap.
struct DrawnExample {
  LevelModel Level;
  MapStyle Style;
  Bitmap Drawn;
};

DrawnExample Nested() {
  DrawnExample e{ReadExampleModel(VELMORA_EXAMPLES_DIR, samples::kNestedFile), {}, {}};
  // Set before drawing, so that the bitmap and the SVG show the same style.
  e.Style.ArrowApples = true;
  e.Drawn = RenderMap(e.Level, e.Style, 1);
  return e;
}

// What each format's own encoder writes for the example.
std::string EncoderBytes(const DrawnExample& e, MapFormat format) {
  MemorySink sink;
  switch (format) {
    // BMP has no separate encoder here, so this case compares the writer's level overload with its
    // bitmap overload.
    case MapFormat::Bmp: return Bmp(e.Drawn);
    case MapFormat::Png: {
      std::vector<std::uint8_t> png;
      PngEncoder().Encode(e.Drawn, png);
      return std::string(png.begin(), png.end());
    }
    case MapFormat::Svg: WriteSvgMap(e.Level, e.Style, sink); return sink.Bytes();
  }
  return {};
}

TEST(MapWriter, EveryFormatWritesItsEncodersBytesIntoASinkAndAFile) {
  const DrawnExample e = Nested();
  TempDir dir;
  MapWriter writer(1);  // one writer for all, as a worker keeps it
  // The second round runs each format again on a writer that has already written all of them, so
  // state left from an earlier map would show.
  for (int round = 0; round < 2; ++round) {
    for (const MapFormat f : AllMapFormats()) {
      SCOPED_TRACE(FormatName(f));
      const std::string want = EncoderBytes(e, f);
      // Keeps two empty outputs from passing as equal.
      ASSERT_GT(want.size(), 100u);
      MemorySink sink;
      writer.Encode(e.Level, e.Style, &e.Drawn, f, sink);
      EXPECT_TRUE(sink.Bytes() == want);
      const auto path = dir.Write("map." + std::string(FormatName(f)), "an older map");
      // SVG is saved without a bitmap here, while Encode above was given one: both must be
      // accepted and give the same bytes.
      writer.Save(e.Level, e.Style, f == MapFormat::Svg ? nullptr : &e.Drawn, MapTarget::File(path),
                  f);
      EXPECT_TRUE(ReadAll(path) == want);
    }
  }
  EXPECT_EQ(Listing(dir.path()).size(), AllMapFormats().size()) << "no temporary file is left";
  // The bitmap alone is enough for the formats that encode it.
  const auto png = dir.path() / "alone.png";
  writer.Save(e.Drawn, MapTarget::File(png), MapFormat::Png);
  EXPECT_TRUE(ReadAll(png) == EncoderBytes(e, MapFormat::Png));
}

TEST(MapWriter, ARefusedSaveLeavesTheTargetAsItWas) {
  DrawnExample e = Nested();
  TempDir dir;
  const auto path = dir.Write("map.out", "an older map");
  MapWriter writer;
  // Checks both the old contents and the folder listing, so a leftover temporary file fails as
  // well as a changed target.
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(ReadAll(path), "an older map") << what;
    EXPECT_EQ(Listing(dir.path()), std::vector<std::filesystem::path>{"map.out"}) << what;
  };
  for (const MapFormat f : {MapFormat::Bmp, MapFormat::Png}) {
    EXPECT_THROW(writer.Save(e.Level, e.Style, nullptr, MapTarget::File(path), f),
                 std::invalid_argument);
    unchanged("a raster format without its bitmap");
  }
  EXPECT_THROW(writer.Save(e.Drawn, MapTarget::File(path), MapFormat::Svg), std::invalid_argument);
  unchanged("SVG from a bitmap alone");

  // An object far beyond 32 bits: the SVG is refused as drawing refuses it.
  e.Level.Objects.back().X = -1e10;
  // Both start from a kind that isn't expected, so if either call fails to throw, the comparisons
  // with Range below catch it.
  ErrorKind drawn = ErrorKind::FileCreate, saved = ErrorKind::FileCreate;
  try {
    RenderMap(e.Level, e.Style, 1);
  } catch (const Error& error) {
    drawn = error.kind();
  }
  try {
    // No bitmap is needed for SVG, and the one in e was drawn before the object was moved.
    writer.Save(e.Level, e.Style, nullptr, MapTarget::File(path), MapFormat::Svg);
  } catch (const Error& error) {
    saved = error.kind();
  }
  EXPECT_EQ(drawn, ErrorKind::Range);
  EXPECT_EQ(saved, drawn);
  unchanged("a map the renderer refuses");

  // A folder that is not there: the FileCreate error naming the file, in every format.
  const auto missing = dir.path() / "missing" / "map.out";
  // Restores the object moved above; otherwise the SVG save could be refused for its range and not
  // for the missing folder.
  e = Nested();
  for (const MapFormat f : AllMapFormats()) {
    try {
      writer.Save(e.Level, e.Style, &e.Drawn, MapTarget::File(missing), f);
      // Records the failure without leaving the loop, so the remaining formats are still tried.
      ADD_FAILURE() << FormatName(f);
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::FileCreate);
      EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos)
          << error.what();
    }
  }
  unchanged("a save into a missing folder");
}

}  // namespace
}  // namespace velmora
