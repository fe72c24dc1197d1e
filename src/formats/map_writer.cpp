/*
 * Takes a map as a drawn bitmap, a level with its style, or recorded bands, and sends it through
 * the encoder of the chosen format to a sink, a file or standard output. The bitmap and level
 * overloads meet in EncodeFrom and SaveFrom, passing null for what the caller did not give;
 * recorded bands go straight to the PNG encoder. Saving wraps the encoding in a callback that
 * receives the target's sink. PNG maps share the member png_, so one writer encodes one at a time.
 */
#include "formats/map_writer.h"

#include <stdexcept>
#include <string>

#include "bmp_writer.h"
#include "formats/svg_writer.h"
#include "platform/save_file.h"

namespace velmora {

namespace {

// A caller's mistake, found before anything is opened.
void RequireWhatTheFormatNeeds(const LevelModel* level, const MapStyle* style, const Bitmap* drawn,
                               MapFormat format) {
  if (EncodesBitmap(format) && drawn == nullptr)
    throw std::invalid_argument("a " + std::string(FormatName(format)) +
                                " map is encoded from its drawn bitmap, and none was given");
  // A bitmap passed along with an SVG request is ignored, and may be null.
  if (!EncodesBitmap(format) && (level == nullptr || style == nullptr))
    throw std::invalid_argument("a " + std::string(FormatName(format)) +
                                " map is drawn from its level and style, and none were given");
}

void SaveTo(const MapTarget& target, const WriteBytes& write) {
  if (target.IsStandardOutput())
    WriteStandardOutput(write);
  else
    SaveFile(target.Path(), write);
}

}  // namespace

MapWriter::MapWriter(unsigned png_threads) : png_(png_threads) {}

void MapWriter::EncodeFrom(const LevelModel* level, const MapStyle* style, const Bitmap* drawn,
                           MapFormat format, ByteSink& sink) {
  // Guarantees that the pointers dereferenced in the cases below are not null.
  RequireWhatTheFormatNeeds(level, style, drawn, format);
  // The one place that knows every format's encoder.
  switch (format) {
    case MapFormat::Bmp: WriteBmp(*drawn, sink); return;
    case MapFormat::Png: png_.Encode(*drawn, sink); return;
    case MapFormat::Svg: WriteSvgMap(*level, *style, sink); return;
  }
  throw std::invalid_argument("no such map format");
}

void MapWriter::SaveFrom(const LevelModel* level, const MapStyle* style, const Bitmap* drawn,
                         const MapTarget& target, MapFormat format) {
  // EncodeFrom checks again, but only inside the callback; checking here refuses a bad call before
  // SaveTo touches the target.
  RequireWhatTheFormatNeeds(level, style, drawn, format);
  SaveTo(target, [&](ByteSink& sink) { EncodeFrom(level, style, drawn, format, sink); });
}

void MapWriter::Encode(const MapBands& recorded, MapFormat format, ByteSink& sink) {
  // Bands offer neither the whole bitmap WriteBmp takes nor the level and style WriteSvgMap takes.
  if (format != MapFormat::Png)
    throw std::invalid_argument("only a png map is encoded from a recorded map");
  png_.Encode(recorded, sink);
}

void MapWriter::Save(const MapBands& recorded, const MapTarget& target, MapFormat format) {
  if (format != MapFormat::Png)
    throw std::invalid_argument("only a png map is encoded from a recorded map");
  // A map that is not Bandable is refused by png_.Encode, so that exception leaves through the
  // callback, unlike the format check above.
  SaveTo(target, [&](ByteSink& sink) { png_.Encode(recorded, sink); });
}

void MapWriter::Encode(const LevelModel& level, const MapStyle& style, const Bitmap* drawn,
                       MapFormat format, ByteSink& sink) {
  EncodeFrom(&level, &style, drawn, format, sink);
}

void MapWriter::Save(const LevelModel& level, const MapStyle& style, const Bitmap* drawn,
                     const MapTarget& target, MapFormat format) {
  SaveFrom(&level, &style, drawn, target, format);
}

void MapWriter::Encode(const Bitmap& drawn, MapFormat format, ByteSink& sink) {
  // With no level or style, Svg ends in std::invalid_argument here.
  EncodeFrom(nullptr, nullptr, &drawn, format, sink);
}

void MapWriter::Save(const Bitmap& drawn, const MapTarget& target, MapFormat format) {
  SaveFrom(nullptr, nullptr, &drawn, target, format);
}

void SaveMapFile(const Bitmap& map, const std::filesystem::path& path, MapFormat format) {
  // The writer lives for this one call, so its PNG buffers are not reused; to save many maps, keep
  // one MapWriter.
  MapWriter().Save(map, MapTarget::File(path), format);
}

}  // namespace velmora
