// Reading back an encoded PNG two independent ways: libpng's decoder, and a plain reader of the
// file's own structure (chunks, CRCs, the zlib stream inflated with its Adler-32 checked, the
// filter of every row) written here from the format's rules. A build without libpng (the cross
// build for Windows: no Debian package has it for mingw) has the structure reader alone, and
// VELMORA_TEST_LIBPNG 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "colours/map_colors.h"
#include "render/bitmap.h"

namespace velmora::test {

// The map's pixels as red, green, blue bytes, rows from the top, no padding.
std::vector<std::uint8_t> RgbOf(const Bitmap& map);

// libpng's reading of the file as 8-bit RGB, rows from the top. Empty with the reason in
// `problem` when libpng reports an error or a warning.
struct LibpngImage {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::vector<std::uint8_t> Rgb;
  std::string Problem;
};
#if VELMORA_TEST_LIBPNG
LibpngImage DecodeWithLibpng(const std::vector<std::uint8_t>& png);
#endif

struct Chunk {
  std::string Type;
  std::vector<std::uint8_t> Data;
  bool CrcOk = false;
};

// The file's structure; Problem is empty when every step held.
struct PngStructure {
  std::vector<Chunk> Chunks;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 0;
  int ColorType = 0;
  std::vector<Color> Palette;
  std::vector<std::uint8_t> Filters;  // each row's filter type byte
  std::vector<std::uint8_t> Rgb;      // unfiltered and looked up, rows from the top
  std::string Problem;
};
PngStructure ReadStructure(const std::vector<std::uint8_t>& png);

// An animated PNG read from its chunks: acTL, each frame's fcTL and its rows (the IDAT of the
// default image, or fdAT), composited in turn onto a canvas that starts transparent, as a viewer
// shows them. Indexed files (4 or 8 bits, tRNS taken) and 8-bit RGBA are read; alpha is 0 or 255
// (the only values this reader blends), disposal none or background.
struct ApngFrame {
  std::uint32_t Width = 0, Height = 0, X = 0, Y = 0;
  std::uint16_t DelayNum = 0, DelayDen = 0;
  std::uint8_t Dispose = 0, Blend = 0;
  std::vector<std::uint8_t> Rgb;  // the canvas after this frame, rows from the top
  bool Opaque = false;            // no canvas pixel is left transparent
};
struct ApngAnimation {
  std::uint32_t Width = 0, Height = 0;
  std::uint32_t NumFrames = 0, NumPlays = 0;
  std::vector<std::uint32_t> Sequence;  // the numbers of fcTL and fdAT chunks in file order
  bool FirstFrameIsDefault = false;     // the first fcTL comes before the IDAT
  std::vector<ApngFrame> Frames;
  std::string Problem;
};
ApngAnimation ReadAnimation(const std::vector<std::uint8_t>& png);

// The chunk types in order, a run of IDAT chunks shown as one "IDAT" (so IDAT chunks with
// others between them show as two).
std::string ChunkSequence(const PngStructure& png);

// Where two RGB images of one size first differ, or empty when they are equal.
std::string FirstDifference(const std::vector<std::uint8_t>& want,
                            const std::vector<std::uint8_t>& got, std::uint32_t width);

}  // namespace velmora::test
