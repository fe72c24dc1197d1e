/*
 * Turns the page's JSON request into the input and options of one map, and the result of rendering
 * it back into JSON. Parsing throws at the first field it refuses, so a caller gets either a
 * complete MapRequest or the reason as an exception. Optional texts that are absent, null or empty
 * count as not given. The answer carries its message and warnings twice, in English and in the
 * window's Russian where there is one.
 */
#include "web_request.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

#include "color_list.h"
#include "size_values.h"
#include "level/open_level.h"
#include "render/map_scale.h"

namespace velmora::web {
namespace {

using nlohmann::json;

// Absent and null both give an empty text, so callers test empty() for "not given". A number is
// refused, not converted: "scale" has to come as "1.5", not 1.5.
std::string TextField(const json& request, const char* name) {
  const auto it = request.find(name);
  if (it == request.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::invalid_argument(std::string(name) + " is not text");
  return it->get<std::string>();
}

const char* OutcomeName(cli::Outcome outcome) {
  switch (outcome) {
    case cli::Outcome::Rendered: return "rendered";
    case cli::Outcome::NotRecognised: return "not-recognised";
    case cli::Outcome::Unmatched: return "unmatched";
    case cli::Outcome::Failed: break;
  }
  return "failed";
}

// The window says these in its own words; every other text has no Russian form there.
std::string RussianOf(const std::string& text) {
  // Only the end is compared, so a prefix before the sentence does not prevent the match; the
  // prefix is dropped from the Russian text. The wording must stay letter for letter that of the
  // English warning.
  if (text.ends_with("the scale is unreasonably large and could make the program unusable: 24 is used"))
    return kScaleTooLarge;
  return text;
}

}  // namespace

MapRequest ParseMapRequest(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which is no object either, so
  // both cases end in the same message.
  const json request = json::parse(text, nullptr, false);
  if (!request.is_object()) throw std::invalid_argument("the request is not a JSON object");
  MapRequest map;
  map.What.Level = TextField(request, "level");
  map.What.Replay = TextField(request, "replay");
  if (map.What.Level.empty()) throw std::invalid_argument("no level");
  cli::RenderOptions& options = map.Options;
  // One map at a time on one thread: the page's engine starts none.
  options.Threads = 1;
  // Refused as velmora-render refuses the option.
  for (auto [name, field] : {std::pair{"width", &options.Width}, std::pair{"height", &options.Height},
                             std::pair{"size", &options.Size}}) {
    *field = TextField(request, name);
    if (field->empty()) continue;
    // CheckSize answers with the reason for a refusal, and with an empty text when the size is
    // accepted.
    if (std::string message = cli::CheckSize(name, *field); !message.empty())
      throw std::invalid_argument(message);
  }
  if (const std::string scale = TextField(request, "scale"); !scale.empty()) {
    options.Scale = cli::ParseScale(scale);
    if (!options.Scale) throw std::invalid_argument("Invalid scale: " + scale + " (a number from 0)");
  }
  if (const std::string colors = TextField(request, "colors"); !colors.empty()) {
    options.Colors = cli::ParseColorList(colors);
    if (!options.Colors)
      throw std::invalid_argument("Invalid colors: " + colors + " (six #RRGGBB, comma-separated)");
  }
  // These two are a JSON boolean and number, not texts; the default stands in only when the key is
  // absent.
  options.ArrowApples = request.value("arrows", false);
  options.MaxPixels = request.value("maxPixels", cli::kDefaultMaxPixels);
  return map;
}

std::string ResultJson(const cli::InputResult& result, bool replay) {
  json out;
  const bool ok = result.Result == cli::Outcome::Rendered;
  out["ok"] = ok;
  out["outcome"] = OutcomeName(result.Result);
  out["message"] = result.Message;
  out["messageRu"] = result.Result == cli::Outcome::NotRecognised && !replay
                         ? result.Level + ": " + kNotALevelMessage
                         : RussianOf(result.Message);
  // Filled in step, so the same index is the same warning in both. Starting as arrays makes no
  // warnings come out as [] and not null.
  json warnings = json::array(), russian = json::array();
  for (const std::string& w : result.Warnings) {
    warnings.push_back(w);
    russian.push_back(RussianOf(w));
  }
  out["warnings"] = std::move(warnings);
  out["warningsRu"] = std::move(russian);
  out["level"] = result.Level;
  out["layout"] = result.Layout;
  out["title"] = result.Title;
  out["width"] = result.Width;
  out["height"] = result.Height;
  out["timings"] = {{"readMs", result.ReadMs}, {"nestingMs", result.NestingMs},
                    {"renderMs", result.RenderMs}, {"writeMs", result.WriteMs}, {"ms", result.Ms}};
  // Texts may hold bytes that are not UTF-8, such as in a file's name; a strict dump would throw
  // on them, this one writes U+FFFD instead.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace velmora::web
