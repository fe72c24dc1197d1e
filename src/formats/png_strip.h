// One strip of a PNG's rows, filtered and compressed as a piece of the image's zlib stream.
//
// The strips of an image are compressed on their own and then joined: each is raw deflate that
// ends on a byte boundary (a full flush, or the final block for the last strip), so their
// concatenation is one valid deflate stream. Within a strip, each piece of about
// PngOptions::kSegmentBytes ends on a byte boundary too, and the next starts from a reset
// compressor. Only the first strip carries the zlib header; the
// caller appends the Adler-32 of the whole, combined from the strips' sums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/png_encoder.h"
#include "png_palette.h"
#include "png_rows.h"
#include "row_runs.h"

namespace velmora::png {

// What a strip's compression leaves for the file.
struct StripOutput {
  std::vector<std::uint8_t> Bytes;  // the compressed bytes are the first Size
  std::size_t Size = 0;
  std::uint32_t Adler = 1;     // of the strip's filtered bytes alone
  std::uint64_t RawBytes = 0;  // filtered bytes: rows times (1 + row bytes)
  std::uint32_t ChunkCrc = 0;  // CRC-32 of "IDAT" and the Size bytes
  ColorUse Colors;             // with CheckColors: the palette indices its rows used
};

// What every strip of one image shares.
struct StripJob {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  PngPixels Pixels = PngPixels::Indexed4;
  const ColorTable* Indices = nullptr;
  std::int32_t SegmentRows = 0;  // rows of a piece compressed afresh; 0: as PngOptions says
  // The palette was chosen before the rows were seen: note what each strip's rows use.
  bool CheckColors = false;
  // The rows are one-byte palette indices (RowReader::Indexed), of a palette of this many
  // colours; 0 for rows of 3-byte pixels.
  std::size_t IndexRowColors = 0;
};

// One thread's compressor and row buffers, kept from strip to strip and map to map.
class StripCompressor {
 public:
  StripCompressor();
  ~StripCompressor();
  StripCompressor(const StripCompressor&) = delete;
  StripCompressor& operator=(const StripCompressor&) = delete;

  // Filters and compresses rows [first, end) of the map, in pieces of the job's segment rows,
  // each from a reset compressor. The first strip (first == 0) starts with the zlib header; the
  // last (end == height) ends the deflate stream. runs: the strip's
  // runs as the colour scan kept them, packed instead of the bitmap's rows; null, or runs not
  // kept whole, reads the rows from `rows`, as it reads the row above the strip.
  void Compress(const StripJob& job, std::int32_t first, std::int32_t end, const StripRuns* runs,
                RowReader& rows, StripOutput& out);

 private:
  struct Stream;
  void Deflate(std::size_t bytes, int flush, StripOutput& out);
  // A row as the job reads it, packed; use: where its colours are noted, or null.
  static void Pack(const StripJob& job, const std::uint8_t* row, std::uint8_t* out, ColorUse* use);

  std::unique_ptr<Stream> stream_;
  std::vector<std::uint8_t> row_, above_, input_;
};

}  // namespace velmora::png
