/*
 * Encodes a map by its format, into a caller's sink or SaveFile's.
 */
#include "render/map_file.h"

#include "bmp_writer.h"
#include "platform/save_file.h"

namespace velmora {

void EncodeMap(const Bitmap& map, MapFormat format, ByteSink& sink) {
  switch (format) {
    case MapFormat::Bmp:
      WriteBmp(map, sink);
      return;
  }
}

void SaveMapFile(const Bitmap& map, const std::filesystem::path& path, MapFormat format) {
  // Map and format are captured by reference, so the callback must not outlive this call.
  SaveFile(path, [&](ByteSink& sink) { EncodeMap(map, format, sink); });
}

}  // namespace velmora
