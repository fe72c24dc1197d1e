#include "formats/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "png_chunks.h"
#include "png_palette.h"
#include "png_row_source.h"
#include "png_strip.h"
#include "worker_threads.h"

namespace velmora {

namespace {

// Below this many bitmap bytes a map is encoded on one thread unless told otherwise: a thread's
// start would cost more than its share of the work saves. Beyond 8 threads the reads of the
// bitmap fill the memory's bandwidth (the huge synthetic map: as fast on 8 as on 15).
constexpr std::size_t kThreadedBytes = std::size_t{4} << 20;
constexpr unsigned kMaxThreads = 8;
// A strip's runs are kept for its packing up to one in this many pixels (at 8 bytes a run, a
// quarter of the strip's 24-bit pixels); a map has far fewer, noise more.
constexpr std::size_t kKeptRunPixels = 12;

std::uint8_t BitDepth(PngPixels pixels) { return pixels == PngPixels::Indexed4 ? 4 : 8; }
std::uint8_t ColorType(PngPixels pixels) { return pixels == PngPixels::Rgb8 ? 2 : 3; }

}  // namespace

struct PngEncoder::State {
  PngOptions options;
  std::vector<std::unique_ptr<png::StripCompressor>> compressors;  // one a thread
  std::vector<std::unique_ptr<png::RowReader>> readers;            // one a thread
  png::RowSource source;
  std::vector<png::ColorTable> found;  // one a thread
  std::vector<png::StripRuns> runs;    // one a strip
  png::Palette palette;
  PngPixels pixels = PngPixels::Indexed4;
  std::vector<png::StripOutput> strips;  // kept with their buffers from map to map
  std::size_t strip_count = 0;
  std::int32_t strip_rows = 1;

  std::int32_t StripRows() const {
    if (options.StripRows > 0) return options.StripRows;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(PngOptions::kStripPixels / source.Width(), 1, source.Height()));
  }

  unsigned Threads() const {
    std::size_t want = options.Threads;
    if (want == 0) {
      const std::int64_t bytes = Bitmap::ImageBytesFor(source.Width(), source.Height());
      if (bytes >= 0 && static_cast<std::size_t>(bytes) < kThreadedBytes) return 1;
      want = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMaxThreads);
    }
    return static_cast<unsigned>(std::clamp<std::size_t>(want, 1, strip_count));
  }

  std::int32_t StripEnd(std::size_t s) const {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(source.Height(), static_cast<std::int64_t>(s + 1) * strip_rows));
  }

  // Bands painted as palette indices, by the map's colour (CompressWithColors).
  std::uint8_t band_indices[256];

  void StartReaders(unsigned threads, const std::uint8_t* indices = nullptr);
  void Layout(const png::RowSource& map);
  void FindColors(unsigned threads);
  // Rows the readers paint as palette indices were not seen when the palette was chosen: their
  // colours are checked as they are packed.
  void CompressStrips(unsigned threads);
  bool CompressWithColors(const std::vector<Color>& colors, unsigned threads);
  std::size_t FileBytes() const;
  void Emit(ByteSink& sink);
  void Prepare(const png::RowSource& map);
  void Prepare(const png::RowSource& map, const std::vector<Color>& colors);
};

void PngEncoder::State::StartReaders(unsigned threads, const std::uint8_t* indices) {
  while (readers.size() < threads) readers.push_back(std::make_unique<png::RowReader>());
  for (unsigned k = 0; k < threads; ++k) readers[k]->Start(source, indices);
}

// The colours of every strip, then the palette: at most 16 give 4 bits a pixel, at most 256 8
// bits; a map with more (never a drawn one) is stored as RGB.
void PngEncoder::State::FindColors(unsigned threads) {
  if (found.size() < threads) found.resize(threads);
  for (unsigned k = 0; k < threads; ++k) found[k].Clear();
  if (runs.size() < strip_count) runs.resize(strip_count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> too_many{false};
  png::RunOnThreads(threads, [&](unsigned k) {
    for (std::size_t s; !too_many && (s = next++) < strip_count;) {
      const auto first = static_cast<std::int32_t>(s) * strip_rows;
      const std::int32_t end = StripEnd(s);
      // At most one run in kKeptRunPixels pixels is kept: more than a drawn map has.
      runs[s].Start(static_cast<std::size_t>(end - first) *
                    static_cast<std::size_t>(source.Width()) / kKeptRunPixels);
      readers[k]->Within(end);
      if (!png::CollectColors(*readers[k], source.Width(), first, end, found[k], runs[s]))
        too_many = true;
    }
  });
  std::vector<const png::ColorTable*> tables;
  for (unsigned k = 0; k < threads; ++k) tables.push_back(&found[k]);
  if (too_many || !png::MakePalette(tables, palette)) {
    pixels = PngPixels::Rgb8;
    palette.Colors.clear();
    return;
  }
  pixels = palette.Colors.size() <= 16 ? PngPixels::Indexed4 : PngPixels::Indexed8;
}

void PngEncoder::State::CompressStrips(unsigned threads) {
  const bool index_rows = readers[0]->Indexed();
  while (compressors.size() < threads)
    compressors.push_back(std::make_unique<png::StripCompressor>());
  if (strips.size() < strip_count) strips.resize(strip_count);
  const png::StripJob job{source.Width(),
                          source.Height(),
                          pixels,
                          &palette.Indices,
                          options.SegmentRows,
                          index_rows,
                          index_rows ? palette.Colors.size() : 0};
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  png::RunOnThreads(threads, [&](unsigned k) {
    try {
      for (std::size_t s; !failed && (s = next++) < strip_count;) {
        const auto first = static_cast<std::int32_t>(s) * strip_rows;
        compressors[k]->Compress(job, first, StripEnd(s), index_rows ? nullptr : &runs[s],
                                 *readers[k], strips[s]);
      }
    } catch (...) {
      failed = true;
      throw;
    }
  });

  // The stream's trailer: the Adler-32 of all filtered bytes, combined from the strips' sums,
  // at the end of the last strip.
  uLong adler = strips[0].Adler;
  for (std::size_t s = 1; s < strip_count; ++s)
    adler = adler32_combine(adler, strips[s].Adler, static_cast<z_off_t>(strips[s].RawBytes));
  png::StripOutput& last = strips[strip_count - 1];
  if (last.Bytes.size() < last.Size + 4) last.Bytes.resize(last.Size + 4);
  png::PutBigEndian32(last.Bytes.data() + last.Size, static_cast<std::uint32_t>(adler));
  last.ChunkCrc =
      static_cast<std::uint32_t>(crc32(last.ChunkCrc, last.Bytes.data() + last.Size, 4));
  last.Size += 4;
}

void PngEncoder::State::Layout(const png::RowSource& map) {
  if (map.Empty()) throw std::invalid_argument("a PNG cannot hold an empty (0 x 0) map");
  source = map;
  strip_rows = StripRows();
  strip_count = static_cast<std::size_t>(
      (static_cast<std::int64_t>(source.Height()) + strip_rows - 1) / strip_rows);
}

void PngEncoder::State::Prepare(const png::RowSource& map) {
  Layout(map);
  const unsigned threads = Threads();
  StartReaders(threads);
  FindColors(threads);
  CompressStrips(threads);
}

// The palette of the colours the map can have, taken before the rows are read, so that each
// row is read once, packed as it is read; then the rows must have used every one of them and
// no other, as the palette of a colour scan would hold them. Otherwise nothing is kept.
bool PngEncoder::State::CompressWithColors(const std::vector<Color>& colors, unsigned threads) {
  std::vector<png::ColorTable> one(1);
  for (const Color c : colors)
    if (!one[0].Add(png::KeyOfColor(c))) return false;
  if (!png::MakePalette({one.data()}, palette) || palette.Colors.size() > 16) return false;
  pixels = PngPixels::Indexed4;
  // Bands painted with each pixel its colour's palette index, packed as they are.
  std::fill(std::begin(band_indices), std::end(band_indices), std::uint8_t{0xFF});
  for (std::size_t i = 0; i < colors.size() && i < 0xFF; ++i)
    band_indices[i] = palette.Indices.IndexOf(png::KeyOfColor(colors[i]));
  StartReaders(threads, band_indices);
  CompressStrips(threads);
  png::ColorUse used;
  for (std::size_t s = 0; s < strip_count; ++s) {
    used.Seen |= strips[s].Colors.Seen;
    used.Foreign = used.Foreign || strips[s].Colors.Foreign;
  }
  const std::uint32_t all = (std::uint32_t{1} << palette.Colors.size()) - 1;
  return !used.Foreign && used.Seen == all;
}

void PngEncoder::State::Prepare(const png::RowSource& map, const std::vector<Color>& colors) {
  Layout(map);
  const unsigned threads = Threads();
  if (CompressWithColors(colors, threads)) return;
  // A colour painted over everywhere: the colour scan finds the palette after all.
  StartReaders(threads);
  FindColors(threads);
  CompressStrips(threads);
}

std::size_t PngEncoder::State::FileBytes() const {
  const std::size_t most = std::clamp<std::size_t>(options.MaxChunkBytes, 1, png::kLargestChunk);
  std::size_t bytes = png::kSignatureBytes + png::kChunkFrameBytes + png::kHeaderDataBytes;
  if (pixels != PngPixels::Rgb8) bytes += png::kChunkFrameBytes + 3 * palette.Colors.size();
  for (std::size_t s = 0; s < strip_count; ++s)
    bytes += strips[s].Size + png::kChunkFrameBytes * ((strips[s].Size + most - 1) / most);
  return bytes + png::kChunkFrameBytes;  // IEND
}

void PngEncoder::State::Emit(ByteSink& sink) {
  png::ChunkWriter w(sink);
  w.Signature();

  std::uint8_t header[png::kHeaderDataBytes];
  png::PutBigEndian32(header, static_cast<std::uint32_t>(source.Width()));
  png::PutBigEndian32(header + 4, static_cast<std::uint32_t>(source.Height()));
  header[8] = BitDepth(pixels);
  header[9] = ColorType(pixels);
  header[10] = 0;  // deflate
  header[11] = 0;  // the five filter types
  header[12] = 0;  // not interlaced
  w.Chunk("IHDR", header);

  if (pixels != PngPixels::Rgb8) {
    std::vector<std::uint8_t> plte;
    for (const Color c : palette.Colors) plte.insert(plte.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    w.Chunk("PLTE", plte);
  }

  // One IDAT chunk a strip, with the CRC its thread computed; a strip longer than the largest
  // chunk goes on in further chunks.
  const std::size_t most = std::clamp<std::size_t>(options.MaxChunkBytes, 1, png::kLargestChunk);
  for (std::size_t s = 0; s < strip_count; ++s) {
    const std::span<const std::uint8_t> bytes(strips[s].Bytes.data(), strips[s].Size);
    if (bytes.size() <= most) {
      w.ChunkWithCrc("IDAT", bytes, strips[s].ChunkCrc);
      continue;
    }
    for (std::size_t done = 0; done < bytes.size(); done += most)
      w.Chunk("IDAT", bytes.subspan(done, std::min(most, bytes.size() - done)));
  }

  w.Chunk("IEND", {});
  w.Flush();
}

PngEncoder::PngEncoder(unsigned threads) : PngEncoder(PngOptions{threads}) {}
PngEncoder::PngEncoder(const PngOptions& options) : state_(std::make_unique<State>()) {
  state_->options = options;
}
PngEncoder::~PngEncoder() = default;
PngEncoder::PngEncoder(PngEncoder&&) noexcept = default;
PngEncoder& PngEncoder::operator=(PngEncoder&&) noexcept = default;

void PngEncoder::Encode(const Bitmap& map, ByteSink& sink) {
  state_->Prepare(png::RowSource{&map, nullptr});
  sink.Reserve(state_->FileBytes());
  state_->Emit(sink);
}

void PngEncoder::Encode(const MapBands& map, ByteSink& sink) {
  if (!map.Empty() && !map.Bandable())
    throw std::invalid_argument("the map's coordinates do not allow painting it in bands");
  state_->Prepare(png::RowSource{nullptr, &map}, map.Colors());
  sink.Reserve(state_->FileBytes());
  state_->Emit(sink);
}

namespace {

class VectorSink final : public ByteSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void Write(const void* data, std::size_t size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  void Reserve(std::uint64_t total_bytes) override {
    if (total_bytes <= out_.max_size()) out_.reserve(static_cast<std::size_t>(total_bytes));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

void PngEncoder::Encode(const Bitmap& map, std::vector<std::uint8_t>& out) {
  out.clear();
  VectorSink sink(out);
  Encode(map, sink);
}

PngPixels PngEncoder::EncodedPixels() const { return state_->pixels; }
const std::vector<Color>& PngEncoder::Palette() const { return state_->palette.Colors; }

}  // namespace velmora
