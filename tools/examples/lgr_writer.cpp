#include "examples/lgr_writer.h"

#include <stdexcept>

#include "examples/byte_writer.h"

namespace velmora::samples {
namespace {

// One row in PCX run-length form: a byte of 192 or more, or a repeated byte, is a count byte
// (192 + count, at most 63) followed by the value.
void EncodeRow(ByteWriter& w, const std::uint8_t* row, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    const std::uint8_t v = row[i];
    std::size_t run = 1;
    while (i + run < length && run < 63 && row[i + run] == v) ++run;
    if (run > 1 || v >= 192) {
      w.U8(static_cast<std::uint8_t>(192 + run)).U8(v);
    } else {
      w.U8(v);
    }
    i += run;
  }
}

}  // namespace

std::string PcxBytes(const PcxImage& image) {
  const std::size_t width = image.Width;
  const std::size_t height = image.Height;
  if (image.Pixels.size() != width * height)
    throw std::invalid_argument("PCX pixels do not match the image size");
  if (width == 0 || height == 0) throw std::invalid_argument("a PCX image has at least one pixel");
  const std::size_t line = (width + 1) / 2 * 2;
  ByteWriter w;
  w.U8(10).U8(5).U8(1).U8(8);  // ZSoft, version 5, run-length, 8 bits per pixel
  w.U16(0).U16(0);             // Xmin, Ymin
  w.U16(static_cast<std::uint16_t>(width - 1)).U16(static_cast<std::uint16_t>(height - 1));
  w.U16(72).U16(72);                        // resolution
  w.Zeros(48);                              // the 16-colour palette, unused at 8 bits
  w.U8(0).U8(1);                            // reserved, one plane
  w.U16(static_cast<std::uint16_t>(line));  // bytes per line
  w.U16(1).U16(0).U16(0);                   // colour palette, screen size
  w.PadTo(128);
  std::vector<std::uint8_t> row(line, 0);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) row[x] = image.Pixels[y * width + x];
    EncodeRow(w, row.data(), line);
  }
  w.U8(0x0C);
  for (std::uint8_t b : image.Palette) w.U8(b);
  return w.Take();
}

PcxImage QcolorsImage(const MapColors& colors) {
  PcxImage image;
  image.Width = 16;
  image.Height = 120;
  image.Pixels.assign(std::size_t{16} * 120, 0);
  // Palette: entry 0 black, entries 1..10 the bands' own colours (a grey ramp), entries 200..205
  // the six map colours, entry 255 a frame colour. Values from 192 up exercise the escape rule.
  auto set_entry = [&image](int index, Color c) {
    image.Palette[static_cast<std::size_t>(3 * index)] = RedOf(c);
    image.Palette[static_cast<std::size_t>(3 * index + 1)] = GreenOf(c);
    image.Palette[static_cast<std::size_t>(3 * index + 2)] = BlueOf(c);
  };
  for (int band = 0; band < 10; ++band) {
    const auto g = static_cast<std::uint8_t>(20 * band + 10);
    set_entry(1 + band, MakeColor(g, g, g));
  }
  for (int i = 0; i < 6; ++i) set_entry(200 + i, colors[i + 1]);
  set_entry(255, MakeColor(250, 0, 250));

  for (int y = 0; y < image.Height; ++y) {
    const int band = y / 12;
    std::uint8_t fill = static_cast<std::uint8_t>(1 + band);
    for (int i = 0; i < 6; ++i)
      if (kQcolorsRows[static_cast<std::size_t>(i)] / 12 == band)
        fill = static_cast<std::uint8_t>(200 + i);
    for (int x = 0; x < image.Width; ++x) {
      const bool frame = x < 2 || x >= image.Width - 2 || y % 12 == 0;
      image.Pixels[static_cast<std::size_t>(y * image.Width + x)] = frame ? 255 : fill;
    }
  }
  return image;
}

std::string LgrBytes(const LgrDescription& lgr) {
  ByteWriter w;
  w.Text("LGR12").I32(static_cast<std::int32_t>(lgr.Images.size())).I32(1002);
  w.I32(lgr.ListEntries);
  // The picture list: a name and a few numbers per entry; only its length matters here.
  for (std::int32_t i = 0; i < lgr.ListEntries; ++i) {
    w.Field("entry" + std::to_string(i), 10).I32(100 + i).I32(0).I32(1).I32(i);
  }
  for (const LgrImage& image : lgr.Images) {
    if (image.Name.size() > 12) throw std::invalid_argument("LGR image name longer than 12 bytes");
    w.Field(image.Name, 12).Zeros(8).I32(static_cast<std::int32_t>(image.Data.size()));
    w.Text(image.Data);
  }
  return w.Take();
}

}  // namespace velmora::samples
