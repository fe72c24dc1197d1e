// Feeding bytes through a zlib stream into a growing buffer: the one loop that the PNG strips and
// the animated PNG's frames both compress with.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::png {

// Compresses `bytes` bytes at `in` into `out` from offset `size` on, growing `out` as needed (by
// at least `least_room`, or a quarter of what is still to come), and leaves `size` after the
// last byte written. flush: Z_NO_FLUSH, Z_FULL_FLUSH or Z_FINISH, applied once all is fed.
// A stream in an inconsistent state is std::logic_error.
void DeflateInto(z_stream& z, const std::uint8_t* in, std::size_t bytes, int flush,
                 std::vector<std::uint8_t>& out, std::size_t& size, std::size_t least_room);

}  // namespace velmora::png
