// The bitmap encoder: a drawn map as a Windows bitmap file, exactly its pixels.
#pragma once

#include "platform/byte_sink.h"
#include "render/bitmap.h"

namespace velmora {

// A 24-bit bottom-up bitmap with a 40-byte info header: the headers, then the pixel array as
// the bitmap holds it. An empty bitmap is headers only, a 0 x 0 bitmap: many viewers refuse
// that, but it is exactly the drawn map.
void WriteBmp(const Bitmap& bitmap, ByteSink& sink);

}  // namespace velmora
