// The one way to save a drawn map, in any format, to a file or to standard output.
#pragma once

#include <filesystem>

#include "formats/map_format.h"
#include "formats/png_encoder.h"
#include "level/level_model.h"
#include "platform/byte_sink.h"
#include "render/bitmap.h"
#include "render/map_bands.h"
#include "render/map_renderer.h"

namespace velmora {

// Where a map goes: a file, or standard output.
class MapTarget {
 public:
  static MapTarget File(std::filesystem::path path) { return MapTarget(std::move(path), false); }
  static MapTarget StandardOutput() { return MapTarget({}, true); }

  bool IsStandardOutput() const { return standard_output_; }
  const std::filesystem::path& Path() const { return path_; }  // empty for standard output

 private:
  MapTarget(std::filesystem::path path, bool standard_output)
      : path_(std::move(path)), standard_output_(standard_output) {}
  std::filesystem::path path_;
  bool standard_output_;
};

// Saves maps in every format. It keeps each encoder's state (the PNG encoder's buffers and
// compressors) from one map to the next, so a front end that saves many maps keeps one writer
// a worker. A writer saves one map at a time.
class MapWriter {
 public:
  // png_threads: the threads that compress a PNG, as for PngEncoder: 0 chooses by the map's
  // size and the machine, 1 suits a worker of many running at once.
  explicit MapWriter(unsigned png_threads = 0);

  // Writes the map of the level in the style into the sink. drawn: the bitmap RenderMap drew
  // from that level and style. A format that EncodesBitmap encodes it, and without it is
  // std::invalid_argument; SVG draws from the level and the style, and needs none. An SVG map
  // that the renderer would refuse is refused with the renderer's error before a byte is
  // written.
  void Encode(const LevelModel& level, const MapStyle& style, const Bitmap* drawn, MapFormat format,
              ByteSink& sink);

  // The same, saved at the target. A file is saved by SaveFile's rules: a regular file is
  // replaced only once the new one is complete, keeping its permission bits, so a failure keeps
  // the old one; a link is followed and kept; a device or FIFO is written into. Standard output
  // gets the bytes as they are. Failure: the FileCreate error naming the file, or the error
  // that refused the map.
  void Save(const LevelModel& level, const MapStyle& style, const Bitmap* drawn,
            const MapTarget& target, MapFormat format);

  // A format that EncodesBitmap, from the drawn bitmap alone (a front end that holds no more);
  // another format is std::invalid_argument.
  void Encode(const Bitmap& drawn, MapFormat format, ByteSink& sink);
  void Save(const Bitmap& drawn, const MapTarget& target, MapFormat format);

  // A PNG from a recorded map (MapBands::Record, Bandable), painted band by band: the same file
  // as from the bitmap RenderMap draws, without that bitmap. Another format is
  // std::invalid_argument.
  void Encode(const MapBands& recorded, MapFormat format, ByteSink& sink);
  void Save(const MapBands& recorded, const MapTarget& target, MapFormat format);

 private:
  void EncodeFrom(const LevelModel* level, const MapStyle* style, const Bitmap* drawn,
                  MapFormat format, ByteSink& sink);
  void SaveFrom(const LevelModel* level, const MapStyle* style, const Bitmap* drawn,
                const MapTarget& target, MapFormat format);

  PngEncoder png_;
};

// Saves the drawn bitmap at path in a format that EncodesBitmap, by the rules of
// MapWriter::Save: the window's save.
void SaveMapFile(const Bitmap& map, const std::filesystem::path& path, MapFormat format);

}  // namespace velmora
