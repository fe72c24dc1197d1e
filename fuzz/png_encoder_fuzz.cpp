// The PNG encoder on maps built from the input (fuzz_map.h), and on such a map with pixels of
// further colours painted over it (8-bit and RGB files): the file decodes, by libpng and by the
// tests' reader of its structure, to exactly the bitmap's pixels; the thread count changes no
// byte; the map painted a band at a time gives the same file as its whole bitmap; and a map the
// renderer refuses is refused by the recording too. Strip and segment heights and the largest
// IDAT chunk come from the input, so that a small map has many strips and chunks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/png_encoder.h"
#include "formats/png_reading.h"
#include "fuzz_map.h"
#include "platform/errors.h"
#include "render/map_bands.h"

namespace {

using velmora::Bitmap;
using velmora::MemorySink;
using velmora::PngEncoder;
using velmora::PngOptions;

std::string Encode(const PngOptions& options, const Bitmap& map) {
  MemorySink sink;
  PngEncoder(options).Encode(map, sink);
  return sink.Bytes();
}

// The file holds the bitmap's pixels, as libpng and the structure reader both read it.
void CheckDecodes(const std::string& file, const Bitmap& map) {
  const std::vector<std::uint8_t> png(file.begin(), file.end());
  const std::vector<std::uint8_t> want = velmora::test::RgbOf(map);
  const velmora::test::PngStructure read = velmora::test::ReadStructure(png);
  if (!read.Problem.empty()) throw std::logic_error("the structure reader: " + read.Problem);
  if (read.Width != static_cast<std::uint32_t>(map.Width()) ||
      read.Height != static_cast<std::uint32_t>(map.Height()) || read.Rgb != want)
    throw std::logic_error("the structure reader finds other pixels");
  const velmora::test::LibpngImage image = velmora::test::DecodeWithLibpng(png);
  if (!image.Problem.empty()) throw std::logic_error("libpng: " + image.Problem);
  if (image.Width != read.Width || image.Height != read.Height || image.Rgb != want)
    throw std::logic_error("libpng finds other pixels");
}

void Fuzz(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::FuzzBytes in(data, size);
  PngOptions options;
  options.Threads = 1;
  options.StripRows = in.Next() % 8;    // 0: the encoder's choice
  options.SegmentRows = in.Next() % 4;  // 0: the encoder's choice
  const std::uint8_t chunk = in.Next();
  options.MaxChunkBytes = chunk == 0 ? options.MaxChunkBytes : chunk;
  const std::uint8_t recolour = in.Next();
  const std::optional<velmora::fuzz::FuzzMap> made = velmora::fuzz::MakeFuzzMap(in);
  if (!made) return;
  const velmora::fuzz::FuzzMap& m = *made;

  Bitmap map;
  velmora::MapBands bands;
  try {
    const std::int64_t w = velmora::MapWidth(m.Level, m.Style.Scale);
    const std::int64_t h = velmora::MapHeight(m.Level, m.Style.Scale);
    if (w > 0 && h > 0 && w * h > 300'000) return;  // larger ones only run slower
    map = velmora::RenderMap(m.Level, m.Style, 1);
  } catch (const velmora::Error&) {
    try {
      bands.Record(m.Level, m.Style);
    } catch (const velmora::Error&) {
      return;
    }
    throw std::logic_error("the recording takes a map the renderer refuses");
  }
  if (map.Empty()) return;  // no PNG form

  const std::string whole = Encode(options, map);
  CheckDecodes(whole, map);
  PngOptions threaded = options;
  threaded.Threads = 3;
  if (Encode(threaded, map) != whole) throw std::logic_error("3 threads write another file");
  bands.Record(m.Level, m.Style);
  if (bands.Bandable()) {
    MemorySink banded;
    PngEncoder(threaded).Encode(bands, banded);
    if (banded.Bytes() != whole) throw std::logic_error("the bands give another file");
  }

  // Pixels of colours of the input's over the map: up to 255 of them, so 8-bit indices or RGB.
  if (recolour == 0) return;
  for (int i = 0; i < recolour * 4 && in.Left() >= 5; ++i) {
    const std::int32_t x = in.Next() % map.Width();
    const std::int32_t y = in.Next() % map.Height();
    const std::uint8_t r = in.Next(), g = in.Next(), b = in.Next();
    map.SetPixel(x, y, velmora::MakeColor(r, g, b));
  }
  const std::string painted = Encode(options, map);
  CheckDecodes(painted, map);
  if (Encode(threaded, map) != painted) throw std::logic_error("3 threads write another file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz(data, size);  // a broken property throws std::logic_error, which ends the run
  return 0;
}
