// A drawn map as a file: the formats a map can be saved in, and the one way to save it.
#pragma once

#include <filesystem>

#include "platform/byte_sink.h"
#include "render/bitmap.h"

namespace velmora {

enum class MapFormat {
  Bmp,  // a 24-bit Windows bitmap, exactly the drawn pixels
};

// Encodes the map in the format into the sink.
void EncodeMap(const Bitmap& map, MapFormat format, ByteSink& sink);

// Saves the map at path in the format, by the rules of SaveFile: a regular file is replaced
// only once the new one is complete, keeping its permission bits; a link is followed and kept;
// a device or FIFO is written into. Failure: the FileCreate error naming the path.
void SaveMapFile(const Bitmap& map, const std::filesystem::path& path, MapFormat format);

}  // namespace velmora
