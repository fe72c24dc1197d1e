/*
 * Turns PNG and animated PNG bytes back into pixels, checking the format at each step. Both
 * readers split the file with ReadChunks, unpack the joined row data with Inflate and undo the row
 * filters with Unfilter. ReadStructure does this once for a still image and looks colours up in
 * its palette, while ReadAnimation walks the chunks in file order and puts each frame through
 * DecodeFrame and Composite onto one canvas that lasts from frame to frame. A failure becomes text
 * in Problem and the fields read so far stay filled, so check Problem before using the pixels.
 */
#include "png_reading.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velmora::test {

namespace {

// The casts come before the shifts because a byte promotes to signed int, where a top byte of 0x80
// or more shifted by 24 would not fit. Bytes 00 00 01 2C give 300. The caller makes sure that four
// bytes are there.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b, as the format fixes. For
// a = 10, b = 20, c = 15 the estimate is 15 and the distances are 5, 5 and 0, so c is returned.
// The estimate can leave the byte range, hence int.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `above` is the unfiltered row above (zeros for the first).
bool Unfilter(std::uint8_t type, std::uint8_t* row, const std::uint8_t* above, std::size_t n,
              std::size_t bpp) {
  // Must run left to right: the byte bpp places back has to be restored already when it is used as
  // the left neighbour.
  for (std::size_t i = 0; i < n; ++i) {
    // a is the byte to the left, b the one above, c the one above left. The first bpp bytes have
    // no left neighbour and take 0 for a and c.
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above[i];
    const int c = i >= bpp ? above[i - bpp] : 0;
    int add = 0;
    switch (type) {
      case 0: add = 0; break;
      case 1: add = a; break;
      case 2: add = b; break;
      case 3: add = (a + b) / 2; break;
      case 4: add = Paeth(a, b, c); break;
      default: return false;
    }
    // The cast wraps modulo 256, as filtering does: 250 + 10 gives 4.
    row[i] = static_cast<std::uint8_t>(row[i] + add);
  }
  return true;
}

// The zlib stream inflated with its header and Adler-32 checked; false unless it ends exactly
// at the end of the data and gives exactly `expected` bytes.
bool Inflate(const std::vector<std::uint8_t>& in, std::size_t expected,
             std::vector<std::uint8_t>& out, std::string& problem) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    problem = "inflateInit failed";
    return false;
  }
  out.assign(expected + 1, 0);  // one byte more shows data beyond the image
  // zlib declares next_in without const by default, but inflate does not write to its input.
  z.next_in = const_cast<std::uint8_t*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // One call has to do everything: Z_STREAM_END comes back only for a complete stream whose
  // checksum matches. One surplus byte still fits the buffer and is caught by the size check
  // below; more than that runs out of room and fails here.
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = out.size() - z.avail_out;
  const uInt left = z.avail_in;
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    problem = std::string("inflate: ") + (z.msg ? z.msg : std::to_string(rc));
    return false;
  }
  if (left != 0) {
    problem = std::to_string(left) + " bytes after the end of the zlib stream";
    return false;
  }
  if (produced != expected) {
    problem = "inflated " + std::to_string(produced) + " bytes, not " + std::to_string(expected);
    return false;
  }
  out.resize(expected);
  return true;
}

// The chunks after the signature, each with its CRC checked; false with the problem otherwise.
bool ReadChunks(const std::vector<std::uint8_t>& png, std::vector<Chunk>& chunks,
                std::string& problem) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
    problem = "no PNG signature";
    return false;
  }
  for (std::size_t at = 8; at < png.size();) {
    // A chunk takes at least 12 bytes: length, type and CRC, 4 each.
    if (png.size() - at < 12) {
      problem = "a chunk cut short at " + std::to_string(at);
      return false;
    }
    const std::uint32_t length = BigEndian32(&png[at]);
    // The check above keeps the subtraction from going below zero, and comparing this way round
    // avoids adding a huge length to the offset. The format caps a length at 2^31 - 1.
    if (length > 0x7FFFFFFFu || png.size() - at - 12 < length) {
      problem = "a chunk length beyond the file at " + std::to_string(at);
      return false;
    }
    Chunk c;
    c.Type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
    c.Data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    // The CRC covers the type and the data but not the length field, hence the start at +4 and
    // length + 4 bytes.
    const uLong crc = crc32(0, &png[at + 4], length + 4);
    c.CrcOk = crc == BigEndian32(&png[at + 8 + length]);
    // Reading goes on after a bad CRC so that the remaining chunks are still listed. The final
    // result depends on the problem text, which must therefore be empty on entry.
    if (!c.CrcOk) problem = "bad CRC in " + c.Type;
    chunks.push_back(std::move(c));
    at += 12 + length;
  }
  return problem.empty();
}

// How an animation's pixels are stored, from IHDR, PLTE and tRNS.
struct ApngFormat {
  int BitDepth = 0, ColorType = 0;
  std::vector<std::uint8_t> Rgba;  // the palette, 4 bytes an entry
};

// One frame's zlib stream as RGBA pixels of a width x height rectangle.
bool DecodeFrame(const ApngFormat& f, const std::vector<std::uint8_t>& stream, std::uint32_t width,
                 std::uint32_t height, std::vector<std::uint8_t>& rgba, std::string& problem) {
  const bool indexed = f.ColorType == 3 && (f.BitDepth == 4 || f.BitDepth == 8);
  if (!indexed && !(f.ColorType == 6 && f.BitDepth == 8)) {
    problem = "a colour type and bit depth this reader does not take";
    return false;
  }
  const std::size_t bits = indexed ? static_cast<std::size_t>(f.BitDepth) : 32;
  // Rows are padded to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes. Each row also has
  // a filter byte in front, hence 1 + row_bytes below.
  const std::size_t row_bytes = (width * bits + 7) / 8;
  // Filters work on whole bytes, so 4-bit pixels, where bits / 8 is 0, use a distance of 1.
  const std::size_t bpp = std::max<std::size_t>(1, bits / 8);
  std::vector<std::uint8_t> raw;
  if (!Inflate(stream, height * (1 + row_bytes), raw, problem)) return false;
  std::vector<std::uint8_t> zeros(row_bytes, 0);
  rgba.clear();
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = &raw[y * (1 + row_bytes) + 1];
    // The row above was unfiltered in place on the previous pass, so it already holds the real
    // values that Unfilter needs.
    const std::uint8_t* above = y == 0 ? zeros.data() : row - (1 + row_bytes);
    if (!Unfilter(row[-1], row, above, row_bytes, bpp)) {
      problem = "unknown filter type in row " + std::to_string(y);
      return false;
    }
    for (std::size_t x = 0; x < width; ++x) {
      if (!indexed) {
        rgba.insert(rgba.end(), row + 4 * x, row + 4 * x + 4);
        continue;
      }
      // With 4 bits the left pixel is in the high half of the byte: 0x3A holds index 3, then 10.
      const std::size_t index =
          f.BitDepth == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      if (4 * index >= f.Rgba.size()) {
        problem = "index " + std::to_string(index) + " beyond the palette";
        return false;
      }
      rgba.insert(rgba.end(), f.Rgba.begin() + static_cast<std::ptrdiff_t>(4 * index),
                  f.Rgba.begin() + static_cast<std::ptrdiff_t>(4 * index + 4));
    }
  }
  return true;
}

// The frame's pixels onto the canvas (RGBA), blended as its fcTL says.
bool Composite(const ApngFrame& frame, const std::vector<std::uint8_t>& rgba,
               std::uint32_t canvas_width, std::vector<std::uint8_t>& canvas,
               std::string& problem) {
  // The frame's rectangle must lie within the canvas and rgba must hold all its pixels;
  // ReadAnimation checks the first and DecodeFrame provides the second.
  for (std::size_t y = 0; y < frame.Height; ++y) {
    for (std::size_t x = 0; x < frame.Width; ++x) {
      const std::uint8_t* src = &rgba[4 * (y * frame.Width + x)];
      std::uint8_t* dst = &canvas[4 * ((frame.Y + y) * canvas_width + frame.X + x)];
      if (src[3] != 0 && src[3] != 0xFF) {
        problem = "a partly transparent pixel, which this reader does not blend";
        return false;
      }
      // With blend 1 a transparent pixel keeps what the canvas has; otherwise it overwrites it,
      // transparency included. Since alpha is 0 or 255 here, blending comes down to copy or skip.
      if (frame.Blend == 1 && src[3] == 0) continue;
      std::copy(src, src + 4, dst);
    }
  }
  return true;
}

// Needs the full 26 bytes, which the caller checks. Bytes 0 to 3 are the sequence number, which
// ReadAnimation records itself.
ApngFrame FrameControl(const std::vector<std::uint8_t>& d) {
  ApngFrame f;
  f.Width = BigEndian32(&d[4]);
  f.Height = BigEndian32(&d[8]);
  f.X = BigEndian32(&d[12]);
  f.Y = BigEndian32(&d[16]);
  f.DelayNum = static_cast<std::uint16_t>(d[20] << 8 | d[21]);
  f.DelayDen = static_cast<std::uint16_t>(d[22] << 8 | d[23]);
  f.Dispose = d[24];
  f.Blend = d[25];
  return f;
}

}  // namespace

std::vector<std::uint8_t> RgbOf(const Bitmap& map) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(3 * static_cast<std::size_t>(map.Width()) * static_cast<std::size_t>(map.Height()));
  for (std::int32_t y = 0; y < map.Height(); ++y) {
    for (std::int32_t x = 0; x < map.Width(); ++x) {
      const Color c = map.Pixel(x, y);
      rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return rgb;
}

PngStructure ReadStructure(const std::vector<std::uint8_t>& png) {
  PngStructure s;
  if (!ReadChunks(png, s.Chunks, s.Problem)) return s;
  // The IDAT chunks carry one zlib stream that may be cut anywhere, so their data is joined before
  // inflating.
  std::vector<std::uint8_t> stream;
  for (const Chunk& c : s.Chunks)
    if (c.Type == "IDAT") stream.insert(stream.end(), c.Data.begin(), c.Data.end());
  if (s.Chunks.empty() || s.Chunks[0].Type != "IHDR" || s.Chunks[0].Data.size() != 13) {
    s.Problem = "no IHDR first";
    return s;
  }
  const std::vector<std::uint8_t>& h = s.Chunks[0].Data;
  s.Width = BigEndian32(&h[0]);
  s.Height = BigEndian32(&h[4]);
  s.BitDepth = h[8];
  s.ColorType = h[9];
  // Interlace 0 matters most to the loop below, which expects the rows in a single top to bottom
  // pass.
  if (h[10] != 0 || h[11] != 0 || h[12] != 0) {
    s.Problem = "compression, filter or interlace method not 0";
    return s;
  }
  for (const Chunk& c : s.Chunks) {
    if (c.Type != "PLTE") continue;
    for (std::size_t i = 0; i + 2 < c.Data.size(); i += 3)
      s.Palette.push_back(MakeColor(c.Data[i], c.Data[i + 1], c.Data[i + 2]));
  }

  // Left at 0, this marks a format that is not read. An indexed pixel counts as one channel, an
  // RGB pixel as three.
  std::size_t channels = 0;
  if (s.ColorType == 3 && (s.BitDepth == 4 || s.BitDepth == 8)) channels = 1;
  if (s.ColorType == 2 && s.BitDepth == 8) channels = 3;
  if (channels == 0) {
    s.Problem = "a colour type and bit depth this reader does not take";
    return s;
  }
  const std::size_t bits = channels * static_cast<std::size_t>(s.BitDepth);
  const std::size_t row_bytes = (s.Width * bits + 7) / 8;
  const std::size_t bpp = std::max<std::size_t>(1, bits / 8);
  std::vector<std::uint8_t> raw;
  if (!Inflate(stream, s.Height * (1 + row_bytes), raw, s.Problem)) return s;

  std::vector<std::uint8_t> zeros(row_bytes, 0);
  s.Rgb.reserve(3 * static_cast<std::size_t>(s.Width) * s.Height);
  for (std::size_t y = 0; y < s.Height; ++y) {
    std::uint8_t* row = &raw[y * (1 + row_bytes) + 1];
    const std::uint8_t* above = y == 0 ? zeros.data() : row - (1 + row_bytes);
    // Recorded before unfiltering, so that an unknown filter type shows in Filters too.
    s.Filters.push_back(row[-1]);
    if (!Unfilter(row[-1], row, above, row_bytes, bpp)) {
      s.Problem = "unknown filter type in row " + std::to_string(y);
      return s;
    }
    for (std::size_t x = 0; x < s.Width; ++x) {
      if (channels == 3) {
        s.Rgb.insert(s.Rgb.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        continue;
      }
      const std::size_t index =
          s.BitDepth == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      if (index >= s.Palette.size()) {
        s.Problem = "index " + std::to_string(index) + " beyond the palette";
        return s;
      }
      const Color c = s.Palette[index];
      s.Rgb.insert(s.Rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return s;
}

ApngAnimation ReadAnimation(const std::vector<std::uint8_t>& png) {
  ApngAnimation a;
  std::vector<Chunk> chunks;
  if (!ReadChunks(png, chunks, a.Problem)) return a;
  if (chunks.empty() || chunks[0].Type != "IHDR" || chunks[0].Data.size() != 13) {
    a.Problem = "no IHDR first";
    return a;
  }
  ApngFormat format;
  a.Width = BigEndian32(&chunks[0].Data[0]);
  a.Height = BigEndian32(&chunks[0].Data[4]);
  format.BitDepth = chunks[0].Data[8];
  format.ColorType = chunks[0].Data[9];
  // The product is taken in 64 bits so that it cannot wrap. The limit is 67,108,864 pixels, which
  // 8192 x 8192 just meets, and keeps the canvas to 256 MiB.
  if (a.Width == 0 || a.Height == 0 || std::uint64_t{a.Width} * a.Height > (1u << 26)) {
    a.Problem = "a size this reader does not take";
    return a;
  }
  std::vector<std::uint8_t> canvas(4 * std::size_t{a.Width} * a.Height, 0);
  std::vector<std::uint8_t> stream, rgba;
  bool controlled = false, seen_actl = false, seen_idat = false;
  // The frame whose control chunk came last, once its rows are all there.
  const auto finish = [&]() {
    // Nothing is pending at the first fcTL, so that call succeeds without doing anything.
    if (!controlled) return true;
    controlled = false;
    ApngFrame& f = a.Frames.back();
    // Sums in 64 bits, as a large offset plus a size could wrap in 32 and pass for a frame inside
    // the canvas.
    if (f.Width == 0 || f.Height == 0 || std::uint64_t{f.X} + f.Width > a.Width ||
        std::uint64_t{f.Y} + f.Height > a.Height) {
      a.Problem = "frame " + std::to_string(a.Frames.size() - 1) + " outside the canvas";
      return false;
    }
    if (!DecodeFrame(format, stream, f.Width, f.Height, rgba, a.Problem) ||
        !Composite(f, rgba, a.Width, canvas, a.Problem))
      return false;
    stream.clear();
    // The canvas is copied before disposal, because disposal changes what the next frame is drawn
    // on, not what this one shows.
    f.Opaque = true;
    for (std::size_t i = 0; i < canvas.size(); i += 4) {
      f.Rgb.insert(f.Rgb.end(), {canvas[i], canvas[i + 1], canvas[i + 2]});
      f.Opaque = f.Opaque && canvas[i + 3] == 0xFF;
    }
    if (f.Dispose == 1) {
      for (std::size_t y = f.Y; y < f.Y + f.Height; ++y)
        std::fill_n(&canvas[4 * (y * a.Width + f.X)], 4 * f.Width, std::uint8_t{0});
    } else if (f.Dispose != 0) {
      a.Problem = "a disposal this reader does not take";
      return false;
    }
    return true;
  };
  for (const Chunk& c : chunks) {
    if (c.Type == "PLTE") {
      for (std::size_t i = 0; i + 2 < c.Data.size(); i += 3)
        format.Rgba.insert(format.Rgba.end(), {c.Data[i], c.Data[i + 1], c.Data[i + 2], 0xFF});
    } else if (c.Type == "tRNS") {
      // tRNS may list fewer entries than the palette; the rest keep the 0xFF set with PLTE, which
      // has to come first.
      for (std::size_t i = 0; i < c.Data.size() && 4 * i < format.Rgba.size(); ++i)
        format.Rgba[4 * i + 3] = c.Data[i];
    } else if (c.Type == "acTL" && c.Data.size() == 8) {
      seen_actl = true;
      a.NumFrames = BigEndian32(&c.Data[0]);
      a.NumPlays = BigEndian32(&c.Data[4]);
    } else if (c.Type == "fcTL" && c.Data.size() == 26) {
      // The previous frame is completed before the new one is added, because finish works on the
      // last entry of Frames and on the rows gathered so far.
      if (!finish()) return a;
      a.Sequence.push_back(BigEndian32(&c.Data[0]));
      a.Frames.push_back(FrameControl(c.Data));
      controlled = true;
      if (!seen_idat) a.FirstFrameIsDefault = true;
    } else if (c.Type == "IDAT") {
      seen_idat = true;
      // IDAT rows belong to the animation only when an fcTL came before them; otherwise the
      // default image is left out and the first frame comes from fdAT.
      if (controlled && a.Frames.size() == 1)
        stream.insert(stream.end(), c.Data.begin(), c.Data.end());
    } else if (c.Type == "fdAT" && c.Data.size() >= 4) {
      a.Sequence.push_back(BigEndian32(&c.Data[0]));
      // The first 4 bytes are the sequence number; the rest continues the frame's zlib stream.
      stream.insert(stream.end(), c.Data.begin() + 4, c.Data.end());
    } else if (c.Type == "IEND") {
      if (!finish()) return a;
    }
  }
  if (!seen_actl) a.Problem = "no acTL";
  return a;
}

std::string ChunkSequence(const PngStructure& png) {
  std::string seq;
  for (std::size_t i = 0; i < png.Chunks.size(); ++i) {
    const std::string& t = png.Chunks[i].Type;
    // Chunks IHDR, IDAT, IDAT, IEND give "IHDR IDAT IEND".
    if (t == "IDAT" && i > 0 && png.Chunks[i - 1].Type == "IDAT") continue;
    if (!seq.empty()) seq += ' ';
    seq += t;
  }
  return seq;
}

std::string FirstDifference(const std::vector<std::uint8_t>& want,
                            const std::vector<std::uint8_t>& got, std::uint32_t width) {
  if (want.size() != got.size())
    return std::to_string(got.size()) + " bytes, not " + std::to_string(want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] == got[i]) continue;
    // Three bytes make a pixel: a difference at byte 100 with width 10 is in pixel 33, reported as
    // (3, 3).
    const std::size_t pixel = i / 3;
    return "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + ")";
  }
  return {};
}

}  // namespace velmora::test
