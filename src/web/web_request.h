// What the page asks of the engine and what it gets back, as JSON text: the options of a map in
// velmora-render's terms, and the outcome of drawing or saving one.
#pragma once

#include <string>

#include "render_input.h"

namespace velmora::web {

// A map to draw: {"level", "replay", "colors", "arrows", "scale", "width", "height", "size",
// "maxPixels"}, each optional but the level; the sizes as typed, the colours as velmora-render's
// --colors. What cannot be read as such is std::invalid_argument with the reason, in
// velmora-render's words for an option it refuses.
struct MapRequest {
  cli::Input What;
  cli::RenderOptions Options;
};
MapRequest ParseMapRequest(const std::string& json);

// {"ok", "outcome", "message", "messageRu", "warnings", "warningsRu", "level", "layout",
// "title", "width", "height", "timings"}: the English texts are velmora-render's; the Russian ones are the
// window's words where it has them, else the English text. replay: the map was of a replay.
std::string ResultJson(const cli::InputResult& result, bool replay);

}  // namespace velmora::web
