/*
 * Drives deflate in a loop, feeding input in pieces and enlarging the output buffer until the
 * requested flush is complete.
 */
#include "deflate_into.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::png {
namespace {

// zlib counts in uInt: a call takes or gives at most this much.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

}  // namespace

void DeflateInto(z_stream& z, const std::uint8_t* in, std::size_t bytes, int flush,
                 std::vector<std::uint8_t>& out, std::size_t& size, std::size_t least_room) {
  std::size_t fed = 0;
  for (;;) {
    if (z.avail_in == 0 && fed < bytes) {
      const std::size_t n = std::min(bytes - fed, kMostPerCall);
      z.next_in = const_cast<Bytef*>(in + fed);
      z.avail_in = static_cast<uInt>(n);
      fed += n;
    }
    const std::size_t want = std::max(least_room, (bytes - fed) / 4);
    if (out.size() < size + want) out.resize(std::max(2 * out.size(), size + want));
    z.next_out = out.data() + size;
    z.avail_out = static_cast<uInt>(std::min(out.size() - size, kMostPerCall));
    // The caller's flush waits for the last piece, since Z_FINISH any earlier would end the stream
    // with input still to come.
    const int rc = deflate(&z, fed < bytes ? Z_NO_FLUSH : flush);
    size = static_cast<std::size_t>(z.next_out - out.data());
    if (rc == Z_STREAM_ERROR) throw std::logic_error("deflate: inconsistent stream state");
    if (fed < bytes || z.avail_in != 0) continue;
    // Finishing is over only at Z_STREAM_END; for other flushes, leftover output room shows that
    // deflate has nothing more pending, while a full buffer needs another round.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_out != 0) break;
  }
}

}  // namespace velmora::png
