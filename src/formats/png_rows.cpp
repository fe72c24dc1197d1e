#include "png_rows.h"

#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "row_runs.h"

namespace velmora::png {

std::size_t RowBytes(PngPixels pixels, std::int32_t width) {
  const auto w = static_cast<std::size_t>(width);
  switch (pixels) {
    case PngPixels::Indexed4: return (w + 1) / 2;
    case PngPixels::Indexed8: return w;
    case PngPixels::Rgb8: break;
  }
  return 3 * w;
}

namespace {

// A run of index v over pixels [x, end), two pixels a byte. A byte whose left pixel starts here
// is written whole, so the right half is zero until the next run fills it.
void PutRun4(std::uint8_t* out, std::size_t x, std::size_t end, std::uint8_t v) {
  if (x & 1) {
    out[x / 2] = static_cast<std::uint8_t>(out[x / 2] | v);
    ++x;
  }
  const std::size_t pairs = (end - x) / 2;
  std::memset(out + x / 2, v * 0x11, pairs);
  x += 2 * pairs;
  if (x < end) out[x / 2] = static_cast<std::uint8_t>(v << 4);
}

// The index of each run's key, remembering the last two keys met as the colour scan does.
class RunIndices {
 public:
  RunIndices(const ColorTable& indices, ColorUse* use) : indices_(indices), use_(use) {}
  std::uint8_t operator()(std::uint32_t key) {
    if (key != last_key_) {
      std::swap(last_key_, before_key_);
      std::swap(last_, before_);
      if (key != last_key_) {
        last_key_ = key;
        last_ = use_ == nullptr ? indices_.IndexOf(key) : Noted(key);
      }
    }
    return last_;
  }

 private:
  // Every key is looked up here once in a row before it is taken from the last two again.
  std::uint8_t Noted(std::uint32_t key) {
    const int i = indices_.Find(key);
    if (i < 0) {
      use_->Foreign = true;
      return 0;
    }
    use_->Seen |= std::uint32_t{1} << (i & 31);
    return static_cast<std::uint8_t>(i);
  }

  const ColorTable& indices_;
  ColorUse* use_;
  std::uint32_t last_key_ = 0xFFFFFFFFu, before_key_ = 0xFFFFFFFFu;
  std::uint8_t last_ = 0, before_ = 0;
};

// Packs the runs that for_each_run visits in an indexed format.
template <typename ForEach>
void PackIndexed(PngPixels pixels, ForEach&& for_each_run, const ColorTable& indices,
                 std::uint8_t* out, ColorUse* use = nullptr) {
  RunIndices index_of(indices, use);
  if (pixels == PngPixels::Indexed4) {
    for_each_run([&](std::uint32_t key, std::size_t x, std::size_t end) {
      PutRun4(out, x, end, index_of(key));
    });
  } else {
    for_each_run([&](std::uint32_t key, std::size_t x, std::size_t end) {
      std::memset(out + x, index_of(key), end - x);
    });
  }
}

}  // namespace

void PackRow(PngPixels pixels, const std::uint8_t* bgr, std::int32_t width,
             const ColorTable& indices, std::uint8_t* out, ColorUse* use) {
  const auto w = static_cast<std::size_t>(width);
  if (pixels != PngPixels::Rgb8) {
    PackIndexed(
        pixels, [&](auto&& visit) { ForEachRun(bgr, w, visit); }, indices, out,
        pixels == PngPixels::Indexed4 ? use : nullptr);
    return;
  }
  for (std::size_t x = 0; x < w; ++x) {
    out[3 * x] = bgr[3 * x + 2];
    out[3 * x + 1] = bgr[3 * x + 1];
    out[3 * x + 2] = bgr[3 * x];
  }
}

void PackIndexRow(const std::uint8_t* indices, std::int32_t width, std::uint32_t wanted,
                  std::uint8_t* out, ColorUse& use) {
  const auto w = static_cast<std::size_t>(width);
  std::uint8_t high = 0;  // the high bits of every index, which a palette index lacks
  std::size_t x = 0;
#if defined(__SSE2__)
  {
    // Thirty-two pixels into sixteen bytes: in each 16-bit lane the even pixel is the low byte,
    // the odd one the high byte.
    const __m128i low_byte = _mm_set1_epi16(0x00FF);
    const auto pair_bytes = [&](__m128i v) {
      return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low_byte), 4), _mm_srli_epi16(v, 8));
    };
    __m128i high_lanes = _mm_setzero_si128();
    for (; x + 32 <= w; x += 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x + 16));
      high_lanes = _mm_or_si128(high_lanes, _mm_or_si128(a, b));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x / 2),
                       _mm_packus_epi16(pair_bytes(a), pair_bytes(b)));
    }
    const __m128i high_bits = _mm_and_si128(high_lanes, _mm_set1_epi8(static_cast<char>(0xF0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high_bits, _mm_setzero_si128())) != 0xFFFF) high = 0xF0;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Eight pixels into four bytes at once: each even byte becomes itself shifted up a half
    // and joined by the odd byte after it, then the even bytes close up.
    std::uint64_t high_words = 0;
    for (; x + 8 <= w; x += 8) {
      std::uint64_t v;
      std::memcpy(&v, indices + x, sizeof v);
      high_words |= v;
      v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFu;
      v = (v | (v >> 8)) & 0x0000FFFF0000FFFFu;
      const auto packed = static_cast<std::uint32_t>(v | (v >> 16));
      std::memcpy(out + x / 2, &packed, sizeof packed);
    }
    for (int shift = 0; shift < 64; shift += 8)
      high |= static_cast<std::uint8_t>(high_words >> shift);
  }
  for (; x + 2 <= w; x += 2) {
    high |= indices[x] | indices[x + 1];
    out[x / 2] = static_cast<std::uint8_t>(indices[x] << 4 | (indices[x + 1] & 0x0F));
  }
  if (x < w) {
    high |= indices[x];
    out[x / 2] = static_cast<std::uint8_t>(indices[x] << 4);
  }
  if ((high & 0xF0) != 0) use.Foreign = true;
  // Which of the indices not yet met the row holds: once every one has been, nothing is looked
  // for, and until then memchr finds each far faster than a pass over the pixels could.
  for (std::uint32_t unseen = wanted & ~use.Seen; unseen != 0; unseen &= unseen - 1) {
    const int index = std::countr_zero(unseen);
    if (std::memchr(indices, index, w) != nullptr) use.Seen |= std::uint32_t{1} << index;
  }
}

void PackRowFromRuns(PngPixels pixels, const StripRuns& runs, std::size_t row,
                     const ColorTable& indices, std::uint8_t* out) {
  PackIndexed(
      pixels, [&](auto&& visit) { runs.ForEachRunOf(row, visit); }, indices, out);
}

}  // namespace velmora::png
