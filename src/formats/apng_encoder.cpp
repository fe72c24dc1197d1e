#include "formats/apng_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "deflate_into.h"
#include "png_chunks.h"
#include "png_palette.h"
#include "png_rows.h"

namespace velmora {

namespace {

enum class Pixels { Indexed4, Indexed8, Rgba8 };

// The transparent index's place in the table: no pixel's key, which has 24 bits.
constexpr std::uint32_t kTransparentKey = 0x01000000u;
// Index 0 is the transparent one.
constexpr std::size_t kMostColors = png::ColorTable::kMaxColors - 1;
constexpr std::size_t kMostColors4 = 15;
// Chunks stay well below the format's limit, as the static PNG's.
constexpr std::size_t kMostChunk = std::size_t{1} << 30;
// Filtered rows gathered for one call of deflate.
constexpr std::size_t kInputBytes = std::size_t{60} << 10;
// The file's frame and chunk sequence numbers take 31 bits, two or more a frame.
constexpr std::uint32_t kMostFrames = 0x3FFFFFFF;
constexpr std::size_t kFrameControlBytes = 26;

std::uint32_t KeyAt(const std::uint8_t* bgr) {
  return static_cast<std::uint32_t>(bgr[0]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
         static_cast<std::uint32_t>(bgr[2]) << 16;
}

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void PutBigEndian16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

std::string ColorText(std::uint32_t key) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", (key >> 16) & 0xFF, (key >> 8) & 0xFF,
                key & 0xFF);
  return text;
}

}  // namespace

struct ApngEncoder::State {
  explicit State(ByteSink& sink) : writer(sink) {
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS, 8, Z_RLE) != Z_OK)
      throw std::bad_alloc();
  }
  ~State() { deflateEnd(&z); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  png::ChunkWriter writer;
  ApngOptions options;
  std::int32_t width = 0, height = 0;
  std::uint32_t added = 0;
  std::uint32_t sequence = 0;
  Pixels pixels = Pixels::Indexed4;
  std::vector<Color> colors;           // the palette after the transparent index
  png::ColorTable indices;             // a pixel's key to its index, the transparent one first
  std::vector<std::uint8_t> previous;  // the last frame's rows, 3 bytes a pixel, no padding
  std::vector<std::uint8_t> row, above, input, compressed;
  std::size_t compressed_size = 0;  // after 4 bytes kept for an fdAT's sequence number
  z_stream z{};

  std::size_t RowBytes(std::int32_t w) const {
    const auto n = static_cast<std::size_t>(w);
    if (pixels == Pixels::Indexed4) return (n + 1) / 2;
    return pixels == Pixels::Indexed8 ? n : 4 * n;
  }
  std::size_t At(std::int32_t x, std::int32_t y) const {
    return 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x));
  }
  const std::uint8_t* Previous(std::int32_t x, std::int32_t y) const {
    return previous.data() + At(x, y);
  }

  void Start(const Bitmap& first);
  FrameRect Changed(const Bitmap& frame, FrameRect within) const;
  void Compress(const Bitmap& frame, const FrameRect& r, bool over);
  void Deflate(std::size_t bytes, int flush);
  void Write(const FrameRect& r, bool over);
  void Add(const Bitmap& frame, const FrameRect* changed);
};

// The first frame's colours and those the caller added fix the palette and the pixel format,
// then the file's head goes out.
void ApngEncoder::State::Start(const Bitmap& first) {
  width = first.Width();
  height = first.Height();
  png::ColorTable found;
  bool fits = true;
  for (const Color c : options.Colors) fits = fits && found.Add(png::KeyOfColor(c));
  for (std::int32_t y = 0; y < height && fits; ++y) {
    const std::uint8_t* p = first.Row(y);
    std::uint32_t last = 0xFFFFFFFFu;
    for (std::int32_t x = 0; x < width && fits; ++x, p += 3) {
      const std::uint32_t key = KeyAt(p);
      if (key != last) fits = found.Add(key);
      last = key;
    }
  }
  png::Palette palette;
  if (fits && found.Size() <= kMostColors && png::MakePalette({&found}, palette)) {
    colors = palette.Colors;
    pixels = colors.size() <= kMostColors4 ? Pixels::Indexed4 : Pixels::Indexed8;
    indices.Add(kTransparentKey);
    for (const Color c : colors) indices.Add(png::KeyOfColor(c));
  } else {
    pixels = Pixels::Rgba8;
  }
  previous.resize(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));

  writer.Signature();
  std::uint8_t header[png::kHeaderDataBytes];
  png::PutBigEndian32(header, static_cast<std::uint32_t>(width));
  png::PutBigEndian32(header + 4, static_cast<std::uint32_t>(height));
  header[8] = pixels == Pixels::Indexed4 ? 4 : 8;
  header[9] = pixels == Pixels::Rgba8 ? 6 : 3;
  header[10] = 0;  // deflate
  header[11] = 0;  // the five filter types
  header[12] = 0;  // not interlaced
  writer.Chunk("IHDR", header);
  if (pixels != Pixels::Rgba8) {
    std::vector<std::uint8_t> plte{0, 0, 0};  // the transparent index, black
    for (const Color c : colors) plte.insert(plte.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    writer.Chunk("PLTE", plte);
    const std::uint8_t alpha[1] = {0};  // the indices after it are opaque
    writer.Chunk("tRNS", alpha);
  }
  std::uint8_t control[8];
  png::PutBigEndian32(control, options.Frames);
  png::PutBigEndian32(control + 4, options.Plays);
  writer.Chunk("acTL", control);
}

// The smallest rectangle within `within` whose pixels differ from the previous frame's; empty
// (Width 0) when none do.
FrameRect ApngEncoder::State::Changed(const Bitmap& frame, FrameRect within) const {
  const std::int32_t x0 = std::clamp(within.X, 0, width);
  const std::int32_t y0 = std::clamp(within.Y, 0, height);
  const auto x1 = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{within.X} + std::max(within.Width, 0), x0, width));
  const auto y1 = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{within.Y} + std::max(within.Height, 0), y0, height));
  std::int32_t left = x1, right = x0, top = -1, bottom = -1;
  const std::size_t bytes = 3 * static_cast<std::size_t>(x1 - x0);
  for (std::int32_t y = y0; y < y1; ++y) {
    const std::uint8_t* now = frame.Row(y) + 3 * static_cast<std::size_t>(x0);
    const std::uint8_t* before = Previous(x0, y);
    if (std::memcmp(now, before, bytes) == 0) continue;
    std::int32_t a = 0;
    while (SamePixel(now + 3 * a, before + 3 * a)) ++a;
    std::int32_t b = x1 - x0 - 1;
    while (SamePixel(now + 3 * b, before + 3 * b)) --b;
    left = std::min(left, x0 + a);
    right = std::max(right, x0 + b + 1);
    if (top < 0) top = y;
    bottom = y + 1;
  }
  if (top < 0) return FrameRect{};
  return FrameRect{left, top, right - left, bottom - top};
}

void ApngEncoder::State::Deflate(std::size_t bytes, int flush) {
  // After the 4 bytes of an fdAT's sequence number.
  std::size_t end = 4 + compressed_size;
  png::DeflateInto(z, input.data(), bytes, flush, compressed, end, std::size_t{16} << 10);
  compressed_size = end - 4;
}

// The rectangle's rows as the file stores them, filtered Up and compressed. over: a pixel as
// in the previous frame is the transparent one.
void ApngEncoder::State::Compress(const Bitmap& frame, const FrameRect& r, bool over) {
  const std::size_t row_bytes = RowBytes(r.Width);
  const std::size_t filtered = 1 + row_bytes;
  row.assign(row_bytes, 0);
  above.assign(row_bytes, 0);
  input.resize(std::max(filtered, kInputBytes / filtered * filtered));
  if (deflateReset(&z) != Z_OK) throw std::logic_error("deflateReset failed");
  compressed_size = 0;
  std::size_t used = 0;
  std::uint32_t last_key = 0xFFFFFFFFu;
  int last_index = 0;
  for (std::int32_t y = r.Y; y < r.Y + r.Height; ++y) {
    const std::uint8_t* p = frame.Row(y) + 3 * static_cast<std::size_t>(r.X);
    const std::uint8_t* q = Previous(r.X, y);
    if (pixels == Pixels::Indexed4) std::fill(row.begin(), row.end(), std::uint8_t{0});
    for (std::int32_t x = 0; x < r.Width; ++x, p += 3, q += 3) {
      const bool clear = over && SamePixel(p, q);
      if (pixels == Pixels::Rgba8) {
        std::uint8_t* out = row.data() + 4 * static_cast<std::size_t>(x);
        out[0] = clear ? 0 : p[2];
        out[1] = clear ? 0 : p[1];
        out[2] = clear ? 0 : p[0];
        out[3] = clear ? 0 : 0xFF;
        continue;
      }
      int index = 0;
      if (!clear) {
        const std::uint32_t key = KeyAt(p);
        if (key != last_key) {
          last_index = indices.Find(key);
          last_key = key;
        }
        if (last_index < 0)
          throw std::invalid_argument("frame " + std::to_string(added) + " has the colour " +
                                      ColorText(key) + ", which the first frame lacks");
        index = last_index;
      }
      if (pixels == Pixels::Indexed8)
        row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
      else
        row[static_cast<std::size_t>(x) / 2] |=
            static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    if (used + filtered > input.size()) {
      Deflate(used, Z_NO_FLUSH);
      used = 0;
    }
    png::FilterUp(row.data(), above.data(), row_bytes, input.data() + used);
    used += filtered;
    std::swap(row, above);
  }
  Deflate(used, Z_FINISH);
}

// The frame's control chunk and its compressed rows: the default image's IDAT for the first
// frame, fdAT chunks after it, each numbered.
void ApngEncoder::State::Write(const FrameRect& r, bool over) {
  const bool last = added + 1 == options.Frames;
  std::uint8_t control[kFrameControlBytes];
  png::PutBigEndian32(control, sequence++);
  png::PutBigEndian32(control + 4, static_cast<std::uint32_t>(r.Width));
  png::PutBigEndian32(control + 8, static_cast<std::uint32_t>(r.Height));
  png::PutBigEndian32(control + 12, static_cast<std::uint32_t>(r.X));
  png::PutBigEndian32(control + 16, static_cast<std::uint32_t>(r.Y));
  PutBigEndian16(control + 20, last ? options.LastDelayNum : options.DelayNum);
  PutBigEndian16(control + 22, last ? options.LastDelayDen : options.DelayDen);
  control[24] = 0;  // dispose: none, the next frame is drawn over this one
  control[25] = over ? 1 : 0;
  writer.Chunk("fcTL", control);

  for (std::size_t done = 0; done < compressed_size; done += kMostChunk) {
    const std::size_t size = std::min(kMostChunk, compressed_size - done);
    std::uint8_t* piece = compressed.data() + 4 + done;
    if (added == 0) {
      writer.Chunk("IDAT", std::span<const std::uint8_t>(piece, size));
      continue;
    }
    // The sequence number goes in the 4 bytes before the piece, which the first piece keeps
    // free and a later one takes from the end of the piece before it, put back after.
    std::uint8_t* head = piece - 4;
    std::uint8_t kept[4];
    std::memcpy(kept, head, 4);
    png::PutBigEndian32(head, sequence++);
    writer.Chunk("fdAT", std::span<const std::uint8_t>(head, size + 4));
    std::memcpy(head, kept, 4);
  }
  if (last) {
    writer.Chunk("IEND", {});
    writer.Flush();
  }
}

void ApngEncoder::State::Add(const Bitmap& frame, const FrameRect* changed) {
  if (added == options.Frames)
    throw std::logic_error("the animation has all its " + std::to_string(options.Frames) +
                           " frames already");
  if (frame.Empty()) throw std::invalid_argument("an animated PNG cannot hold an empty frame");
  if (frame.OneBytePixels())
    throw std::invalid_argument("an animated PNG takes frames of 3-byte pixels");
  const bool first = added == 0;
  if (!first && (frame.Width() != width || frame.Height() != height))
    throw std::invalid_argument("frame " + std::to_string(added) + " is " +
                                std::to_string(frame.Width()) + " x " +
                                std::to_string(frame.Height()) + ", not " + std::to_string(width) +
                                " x " + std::to_string(height));
  FrameRect r{0, 0, frame.Width(), frame.Height()};
  if (first) {
    Start(frame);
  } else {
    r = Changed(frame, changed != nullptr ? *changed : r);
    // A frame like the one before still takes its place in time: one transparent pixel.
    if (r.Width == 0) r = FrameRect{0, 0, 1, 1};
  }
  Compress(frame, r, !first);
  Write(r, !first);
  for (std::int32_t y = r.Y; y < r.Y + r.Height; ++y)
    std::memcpy(previous.data() + At(r.X, y), frame.Row(y) + 3 * static_cast<std::size_t>(r.X),
                3 * static_cast<std::size_t>(r.Width));
  ++added;
}

ApngEncoder::ApngEncoder(ByteSink& sink, const ApngOptions& options)
    : state_(std::make_unique<State>(sink)) {
  if (options.Frames == 0) throw std::invalid_argument("an animated PNG needs a frame");
  if (options.Frames > kMostFrames)
    throw std::invalid_argument("an animated PNG cannot number " + std::to_string(options.Frames) +
                                " frames");
  state_->options = options;
}
ApngEncoder::~ApngEncoder() = default;

void ApngEncoder::Add(const Bitmap& frame) { state_->Add(frame, nullptr); }
void ApngEncoder::Add(const Bitmap& frame, const FrameRect& changed) {
  state_->Add(frame, &changed);
}

std::uint32_t ApngEncoder::FramesAdded() const { return state_->added; }
bool ApngEncoder::Indexed() const { return state_->pixels != Pixels::Rgba8; }
const std::vector<Color>& ApngEncoder::Palette() const { return state_->colors; }

}  // namespace velmora
