// What the page asks of the engine and what it gets back, as JSON text: a map's options read by
// the request layer's option grammar, and the outcome of drawing one, described in English and
// Russian by the request layer's describers.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>

#include "request/map_request.h"
#include "request/option_grammar.h"

namespace velmora::web {

// The page's own mistake in a request, not the user's: a field of the wrong type, no level.
struct BadRequest {
  std::string Why;
};

// A map to draw: {"level", "replay", "colors", "arrows", "scale", "width", "height", "size",
// "maxPixels"}, each optional but the level; the sizes, the scale and the colours as typed. One
// size rule holds: of several, the last of scale, width, height, size. An option the grammar
// refuses is its OptionRefusal, in the command line's words for the same value.
using PageRequest = std::variant<request::MapRequest, request::OptionRefusal, BadRequest>;
PageRequest ParsePageRequest(const std::string& json);

// {"ok", "outcome", "message", "messageRu", "warnings", "warningsRu", "level", "layout",
// "title", "width", "height", "timings"}.
nlohmann::json DrawnJson(const request::DrawnInput& drawn);

// The answer for a request that is drawn not at all: ok false, the message in both languages.
nlohmann::json RefusedJson(const std::string& english, const std::string& russian);
nlohmann::json RefusedJson(const request::OptionRefusal& refusal);

}  // namespace velmora::web
