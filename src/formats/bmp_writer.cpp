#include "bmp_writer.h"

#include <cstdint>
#include <cstring>

namespace velmora {

namespace {

constexpr std::size_t kHeaderBytes = 54;
// 2835 pixels per metre is 72 dots per inch, what the map's bitmaps have always carried.
constexpr std::int32_t kPixelsPerMetre = 2835;

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void MakeHeader(const Bitmap& bitmap, std::uint8_t (&h)[kHeaderBytes]) {
  std::memset(h, 0, kHeaderBytes);
  const auto image = static_cast<std::uint32_t>(bitmap.DataSize());
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<std::uint32_t>(kHeaderBytes) + image);  // file size
  Put32(h + 10, static_cast<std::uint32_t>(kHeaderBytes));         // offset of the pixels
  Put32(h + 14, 40);                                               // info header size
  Put32(h + 18, static_cast<std::uint32_t>(bitmap.Empty() ? 0 : bitmap.Width()));
  Put32(h + 22, static_cast<std::uint32_t>(bitmap.Empty() ? 0 : bitmap.Height()));  // bottom-up
  Put16(h + 26, 1);                                                                 // planes
  Put16(h + 28, 24);  // bits per pixel
  Put32(h + 30, 0);   // uncompressed
  Put32(h + 34, image);
  Put32(h + 38, kPixelsPerMetre);
  Put32(h + 42, kPixelsPerMetre);
}

}  // namespace

void WriteBmp(const Bitmap& bitmap, ByteSink& sink) {
  std::uint8_t header[kHeaderBytes];
  MakeHeader(bitmap, header);
  sink.Reserve(kHeaderBytes + bitmap.DataSize());
  sink.Write(header, kHeaderBytes);
  // The pixels already have the file's layout, padding included: one piece.
  if (bitmap.DataSize() > 0) sink.Write(bitmap.Data(), bitmap.DataSize());
}

}  // namespace velmora
