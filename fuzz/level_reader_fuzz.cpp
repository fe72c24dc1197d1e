// Any bytes, read as a level file: the reader returns or raises one of its errors, nothing else.
#include <cstddef>
#include <cstdint>

#include "level/read_level_file.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::ByteSource level(data, size, "fuzz input");
  velmora::LevelModel model;
  try {
    velmora::ReadLevelFile(level, model);
  } catch (const velmora::Error&) {
  }
  // Whatever happened, every High value stays within its array.
  if (model.PolygonHigh >= static_cast<std::int64_t>(model.Polygons.size())) __builtin_trap();
  if (model.ObjectHigh >= static_cast<std::int64_t>(model.Objects.size())) __builtin_trap();
  for (std::int32_t i = 0; i <= model.PolygonHigh; ++i) {
    const auto& p = model.Polygons[static_cast<std::size_t>(i)];
    if (p.VertexHigh >= static_cast<std::int64_t>(p.Vertices.size())) __builtin_trap();
  }
  return 0;
}
