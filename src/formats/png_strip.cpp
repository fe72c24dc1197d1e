#include "png_strip.h"

#include <zlib.h>
#if VELMORA_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "deflate_into.h"
#include "png_rows.h"

namespace velmora::png {

namespace {

// CMF: deflate with a 32 KiB window; FLG: the fastest level, no dictionary, and the check bits
// that make the pair a multiple of 31.
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};

constexpr int kMemoryLevel = 6;

// The same sum by either library; libdeflate's takes a twentieth of zlib's time, which spares a
// batch of typical maps 7 to 9 % of its time. Builds for other systems have only zlib's.
std::uint32_t AddToAdler(std::uint32_t sum, const std::uint8_t* bytes, std::size_t size) {
#if VELMORA_LIBDEFLATE
  return libdeflate_adler32(sum, bytes, size);
#else
  return static_cast<std::uint32_t>(adler32_z(sum, bytes, size));
#endif
}

}  // namespace

struct StripCompressor::Stream {
  z_stream z{};
  Stream() {
    // Raw deflate (negative window bits): the strip writes no header or trailer of its own. The
    // run-length strategy only ever matches the byte before, but zlib still slides its window
    // and rewrites its hash table as the input passes: the largest window slides least often,
    // and memory level 6 keeps the table small while its blocks (4096 symbols) still adapt
    // well to a map's rows (on the big synthetic map both faster and smaller than level 8).
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_RLE) != Z_OK)
      throw std::bad_alloc();
  }
  ~Stream() { deflateEnd(&z); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

StripCompressor::StripCompressor() : stream_(std::make_unique<Stream>()) {}
StripCompressor::~StripCompressor() = default;

void StripCompressor::Deflate(std::size_t bytes, int flush, StripOutput& out) {
  out.Adler = AddToAdler(out.Adler, input_.data(), bytes);
  out.RawBytes += bytes;
  // Room for at least a quarter of what is still to come, and never less than 64 KiB.
  DeflateInto(stream_->z, input_.data(), bytes, flush, out.Bytes, out.Size, std::size_t{64} << 10);
}

void StripCompressor::Pack(const StripJob& job, const std::uint8_t* row, std::uint8_t* out,
                           ColorUse* use) {
  if (job.IndexRowColors > 0) {
    ColorUse ignored;
    const auto all = static_cast<std::uint32_t>((std::uint64_t{1} << job.IndexRowColors) - 1);
    const std::uint32_t wanted = use == nullptr ? 0 : all;
    PackIndexRow(row, job.Width, wanted, out, use != nullptr ? *use : ignored);
  } else
    PackRow(job.Pixels, row, job.Width, *job.Indices, out, use);
}

void StripCompressor::Compress(const StripJob& job, std::int32_t first, std::int32_t end,
                               const StripRuns* runs, RowReader& rows, StripOutput& out) {
  const std::size_t row_bytes = RowBytes(job.Pixels, job.Width);
  const std::size_t filtered = 1 + row_bytes;
  // A segment's rows go to deflate in one call: one call a row would cost more than the row's
  // compression on a narrow map.
  const std::size_t segment_rows =
      job.SegmentRows > 0 ? static_cast<std::size_t>(job.SegmentRows)
                          : std::max<std::size_t>(1, PngOptions::kSegmentBytes / filtered);
  row_.resize(row_bytes);
  above_.resize(row_bytes);
  input_.resize(segment_rows * filtered);

  z_stream& z = stream_->z;
  if (deflateReset(&z) != Z_OK) throw std::logic_error("deflateReset failed");
  out.Size = 0;
  out.Colors = ColorUse{};
  ColorUse* const use = job.CheckColors ? &out.Colors : nullptr;
  out.Adler = static_cast<std::uint32_t>(adler32(0, nullptr, 0));
  out.RawBytes = 0;
  if (first == 0) {
    if (out.Bytes.size() < sizeof kZlibHeader) out.Bytes.resize(std::size_t{64} << 10);
    std::copy(std::begin(kZlibHeader), std::end(kZlibHeader), out.Bytes.begin());
    out.Size = sizeof kZlibHeader;
  }

  // The Up filter needs the row above the strip as the file stores it.
  if (first == 0) {
    std::fill(above_.begin(), above_.end(), std::uint8_t{0});
  } else {
    rows.Within(first);
    Pack(job, rows.Row(first - 1), above_.data(), use);
  }
  rows.Within(end);

  // The strip's runs, when the colour scan kept every row of them.
  if (runs != nullptr && (job.Pixels == PngPixels::Rgb8 || !runs->Kept ||
                          runs->RowFirst.size() != static_cast<std::size_t>(end - first) + 1))
    runs = nullptr;
  std::size_t used = 0;
  for (std::int32_t y = first; y < end; ++y) {
    if (used == input_.size()) {
      // The piece ends on a byte boundary and the next starts with nothing behind it: the
      // stream stays one valid deflate stream, and zlib never slides its window.
      Deflate(used, Z_SYNC_FLUSH, out);
      if (deflateReset(&z) != Z_OK) throw std::logic_error("deflateReset failed");
      used = 0;
    }
    if (runs != nullptr)
      PackRowFromRuns(job.Pixels, *runs, static_cast<std::size_t>(y - first), *job.Indices,
                      row_.data());
    else
      Pack(job, rows.Row(y), row_.data(), use);
    FilterUp(row_.data(), above_.data(), row_bytes, input_.data() + used);
    used += filtered;
    std::swap(row_, above_);
  }
  // A strip ends on a byte boundary with nothing pending, so the next strip's bytes can follow.
  Deflate(used, end == job.Height ? Z_FINISH : Z_FULL_FLUSH, out);

  static constexpr unsigned char kIdat[4] = {'I', 'D', 'A', 'T'};
  out.ChunkCrc = static_cast<std::uint32_t>(
      crc32_z(crc32(crc32(0, nullptr, 0), kIdat, 4), out.Bytes.data(), out.Size));
}

}  // namespace velmora::png
