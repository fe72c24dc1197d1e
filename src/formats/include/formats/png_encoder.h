// The PNG map file: exactly the bitmap's pixels, as a small indexed image. 4 bits a pixel for up
// to 16 colours (a drawn map has at most six), 8 bits for up to 256, 24-bit RGB beyond that. The
// palette holds the colours present, ordered by their 0x00BBGGRR value. Every row is filtered
// Up and compressed with zlib's run-length strategy, which suit a map's large flat areas. A large
// map's rows are compressed in strips on several threads; the strips join into one zlib stream.
//
// An encoder keeps its buffers and compressors from one map to the next, so a worker that saves
// many maps makes one encoder and reuses it. One encoder encodes one map at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/byte_sink.h"
#include "render/bitmap.h"
#include "render/map_bands.h"

namespace velmora {

struct PngOptions {
  // Threads that compress a map's strips. 0 chooses by the map's size and the machine (one for
  // a small map, where starting threads costs more than it saves); 1 for a worker of a batch
  // that saves many maps at once.
  unsigned Threads = 0;
  // Rows a strip holds; 0 chooses about kStripPixels a strip. The file's bytes depend on the
  // strips but never on the threads, so one map always gives the same file.
  std::int32_t StripRows = 0;
  // Rows of a strip compressed as one piece of the stream, after which the compressor starts
  // afresh; 0 chooses about kSegmentBytes of filtered rows a piece. The file depends on this too.
  std::int32_t SegmentRows = 0;
  // The largest IDAT chunk written; a strip's compressed bytes beyond it go on in further IDAT
  // chunks. Clamped to the format's limit.
  std::size_t MaxChunkBytes = std::size_t{1} << 30;

  static constexpr std::int64_t kStripPixels = std::int64_t{1} << 20;
  // zlib slides its 32 KiB window, and rewrites its whole hash chain, each time another 32 KiB
  // has passed once 64 KiB have: on a map's filtered rows that cost more than the compression.
  // A piece smaller than that never slides; each piece costs a few bytes of flush.
  static constexpr std::size_t kSegmentBytes = std::size_t{60} << 10;
};

// How the file stores the pixels: what EncodedPixels reports after an encode.
enum class PngPixels { Indexed4, Indexed8, Rgb8 };

class PngEncoder {
 public:
  explicit PngEncoder(unsigned threads = 0);
  explicit PngEncoder(const PngOptions& options);
  ~PngEncoder();
  PngEncoder(PngEncoder&&) noexcept;
  PngEncoder& operator=(PngEncoder&&) noexcept;

  // Encodes the map and hands the whole file to the sink, its size told first (Reserve); an
  // error the sink throws ends the encode, and the encoder can go on with the next map. An empty
  // bitmap (0 x 0) has no PNG form: std::invalid_argument. Memory that cannot be had:
  // std::bad_alloc.
  void Encode(const Bitmap& map, ByteSink& sink);
  // The same into a byte vector, which is replaced.
  void Encode(const Bitmap& map, std::vector<std::uint8_t>& out);
  // The same file for a recorded map, painted a band of rows at a time as the encoder comes to
  // them (on each of its threads), never as one bitmap. Not Bandable: std::invalid_argument.
  void Encode(const MapBands& map, ByteSink& sink);

  // How the last encoded map was stored, and its palette (empty for RGB).
  PngPixels EncodedPixels() const;
  const std::vector<Color>& Palette() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora
