// What the readers produce from any bytes, drawn at a scale taken from the input: the renderer
// draws or raises one of its errors. Maps beyond a few megapixels are skipped to keep runs fast.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "level/read_level_file.h"
#include "platform/errors.h"
#include "render/map_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: scale in steps of 0.25 from -4 to 59.75; second: apple style, and whether the
  // rows are shared between two threads (instrumented code on many threads at once runs slowly,
  // its coverage counters being shared).
  const double scale = (static_cast<int>(data[0]) - 16) * 0.25;
  const bool arrows = (data[1] & 1) != 0;
  const unsigned threads = (data[1] & 2) != 0 ? 2 : 1;
  velmora::ByteSource level(data + 2, size - 2, "fuzz input");
  velmora::LevelModel model;
  try {
    if (velmora::ReadLevelFile(level, model) == velmora::LevelKind::NotRecognised) return 0;
  } catch (const velmora::Error&) {
    return 0;
  }
  velmora::MapStyle style;
  style.Scale = scale;
  style.ArrowApples = arrows;
  try {
    const std::int64_t w = velmora::MapWidth(model, scale);
    const std::int64_t h = velmora::MapHeight(model, scale);
    if (w > 0 && h > 0 && w * h > 4'000'000) return 0;
    velmora::Bitmap map = velmora::RenderMap(model, style, threads);
    if (!map.Empty() && (map.Width() != w || map.Height() != h)) __builtin_trap();
  } catch (const velmora::Error&) {
  }
  return 0;
}
