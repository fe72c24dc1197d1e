#include "colours/lgr_colors.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/errors.h"

namespace velmora {
namespace {

constexpr std::string_view kSignature = "LGR12";
constexpr std::string_view kColorsImage = "qcolors.pcx";
constexpr std::int64_t kImageCountOffset = 5;
constexpr std::int64_t kListCountOffset = 13;
constexpr std::int32_t kListEntrySize = 26;
constexpr int kNameBytes = 12;
constexpr std::int64_t kPaletteSize = 768;

// Rows of column 6 that give the colours, in the order of their indices 1 to 6.
constexpr std::array<std::int64_t, 6> kSampleRows = {78, 90, 102, 54, 6, 18};
constexpr std::int64_t kSampleColumn = 6;
constexpr std::int64_t kLargestSampleRow = 102;

// A signed 32-bit product that wraps, as the platform's integer arithmetic does without
// overflow checks.
std::int32_t WrappingProduct32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The 12 name bytes of an image record; zero bytes are dropped wherever they stand, and the
// ASCII capitals lowered.
std::string ReadImageName(ByteSource& file) {
  std::string name;
  for (int i = 0; i < kNameBytes; ++i) {
    const std::uint8_t byte = file.ReadFresh<std::uint8_t>();
    if (byte == 0) continue;
    name.push_back(LowerAscii(static_cast<char>(byte)));
  }
  return name;
}

// Walks the image records from the current position, at most `images` of them, and leaves the
// file just behind the name of the first "qcolors.pcx". False when none is found.
//
// A record is a function of its position alone, so a walk that seeks back (a negative data size)
// and meets a position again goes round the same records for ever without a match: Brent's
// cycle detection stops it. A record at or beyond the end of the file has an empty name and
// leads only further on, so the walk stops there too.
bool FindColorsImage(ByteSource& file, std::int32_t images) {
  std::int64_t saved = -1;
  std::int64_t power = 1;
  std::int64_t length = 0;
  for (std::int32_t i = 0; i < images; ++i) {
    const std::int64_t record = file.Position();
    if (record >= file.Size()) return false;
    if (record == saved) return false;
    if (length == power) {
      saved = record;
      power *= 2;
      length = 0;
    }
    ++length;
    if (ReadImageName(file) == kColorsImage) return true;
    file.SeekCurrent(8);
    const std::int32_t size = file.ReadFresh<std::int32_t>();
    file.SeekCurrent(size);
  }
  return false;
}

// Copies the three palette bytes red, green, blue into the low three bytes of the colour. Where
// the file ends the colour keeps its own bytes, as for any read into it.
void ReadPaletteEntry(ByteSource& file, Color& color) {
  std::uint8_t bytes[4] = {};
  std::memcpy(bytes, &color, sizeof bytes);
  file.Read(bytes, 3);
  std::memcpy(&color, bytes, sizeof bytes);
}

void ExtractFromImage(ByteSource& file, MapColors& colors) {
  file.SeekCurrent(8);
  const std::int32_t data_size = file.ReadFresh<std::int32_t>();
  const std::int64_t palette_start = file.Position() + data_size - kPaletteSize;

  file.SeekCurrent(4);
  const std::uint16_t x_min = file.ReadFresh<std::uint16_t>();
  file.SeekCurrent(2);
  const std::uint16_t x_max = file.ReadFresh<std::uint16_t>();
  const std::int32_t width =
      static_cast<std::int32_t>(x_max) + 1 - static_cast<std::int32_t>(x_min);
  if (width < 0 || width > 65535) ThrowRangeError({ErrorMet::LgrImageWidth, -1, -1, width});

  file.SeekCurrent(118);
  // No sample looks beyond this index, so decoding stops once the array holds it.
  const std::size_t needed =
      static_cast<std::size_t>(width) * kLargestSampleRow + kSampleColumn + 1;
  std::vector<std::uint8_t> pixels;
  bool ended = false;
  while (file.Position() < palette_start - 2 && pixels.size() < needed) {
    std::uint8_t b = 0;
    // The end of the file inside the pixel bytes: the position stops advancing, and so does
    // the decoding.
    if (file.Read(&b, 1) == 0) {
      ended = true;
      break;
    }
    if (b < 192) {
      pixels.push_back(b);
    } else {
      const std::uint8_t v = file.ReadFresh<std::uint8_t>();
      pixels.insert(pixels.end(), static_cast<std::size_t>(b - 192), v);
    }
  }

  const std::int64_t pixels_end = file.Position();
  for (std::size_t k = 0; k < kSampleRows.size(); ++k) {
    const std::int64_t index = static_cast<std::int64_t>(width) * kSampleRows[k] + kSampleColumn;
    if (static_cast<std::int64_t>(pixels.size()) < index + 1) {
      if (ended) ThrowRangeError({ErrorMet::LgrEnd}, file.Size());
      ThrowRangeError({ErrorMet::LgrPixels, -1, -1, static_cast<std::int64_t>(pixels.size())},
                      pixels_end);
    }
    const std::uint8_t p = pixels[static_cast<std::size_t>(index)];
    file.Seek(palette_start + 3 * static_cast<std::int64_t>(p));
    ReadPaletteEntry(file, colors[static_cast<int>(k) + MapColors::kLow]);
  }
}

}  // namespace

bool CheckLgrSignature(ByteSource* file) {
  if (file == nullptr) return true;
  std::string text;
  file->Seek(0);
  for (std::size_t i = 0; i < kSignature.size(); ++i)
    text.push_back(static_cast<char>(file->ReadFresh<std::uint8_t>()));
  return text != kSignature;
}

LgrOutcome ExtractLgrColors(ByteSource* file, MapColors& colors) {
  if (CheckLgrSignature(file)) return LgrOutcome::NotLgr;
  file->Seek(kImageCountOffset);
  const std::int32_t images = file->ReadFresh<std::int32_t>();
  file->Seek(kListCountOffset);
  const std::int32_t entries = file->ReadFresh<std::int32_t>();
  file->SeekCurrent(WrappingProduct32(kListEntrySize, entries));
  if (images <= 0) return LgrOutcome::NoImage;
  if (!FindColorsImage(*file, images)) return LgrOutcome::NoImage;
  ExtractFromImage(*file, colors);
  return LgrOutcome::ColorsSet;
}

}  // namespace velmora
