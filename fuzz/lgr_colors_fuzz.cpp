// Any bytes, read as a level graphics file: the colour extraction ends, with an outcome or one
// of its errors, in bounded time and memory.
#include <cstddef>
#include <cstdint>

#include "colours/lgr_colors.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::ByteSource lgr(data, size, "fuzz input");
  velmora::MapColors colors;
  try {
    velmora::ExtractLgrColors(&lgr, colors);
  } catch (const velmora::Error&) {
  }
  for (int i = 1; i <= 6; ++i)
    if (colors[i] > 0x00FFFFFFu) __builtin_trap();
  return 0;
}
