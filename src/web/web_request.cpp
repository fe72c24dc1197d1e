/*
 * Translates between the page's JSON and the request layer. ParsePageRequest turns the request
 * text into a MapRequest, stopping at the first field that is mistyped or that the option grammar
 * refuses, and hands back that problem in place of the map. DrawnJson and RefusedJson go the other
 * way, writing messages and warnings once per language; RefusedJson serves answers that have no
 * DrawnInput to report.
 */
#include "web_request.h"

#include <utility>

#include "request/describe.h"

namespace velmora::web {
namespace {

using nlohmann::json;
using request::Language;
using request::Option;

// A text field's value into `text`, left empty when the field is missing or null; what is wrong
// with a field that is not text.
std::optional<std::string> TextField(const json& request, const char* name, std::string& text) {
  const auto it = request.find(name);
  if (it == request.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return std::string(name) + " is not text";
  text = it->get<std::string>();
  return std::nullopt;
}

const char* OutcomeWord(request::Outcome outcome) {
  switch (outcome) {
    case request::Outcome::Rendered: return "rendered";
    case request::Outcome::NotRecognised: return "not-recognised";
    case request::Outcome::Unmatched: return "unmatched";
    case request::Outcome::Failed: break;
  }
  return "failed";
}

}  // namespace

PageRequest ParsePageRequest(const std::string& text) {
  // With exceptions turned off, malformed text parses to a discarded value, which is no object and
  // so gets the same answer as a JSON array or number.
  const json page = json::parse(text, nullptr, false);
  if (!page.is_object()) return BadRequest{"the request is not a JSON object"};
  request::MapRequest map;
  map.From = request::FrontEnd::Page;
  // One map at a time on one thread: the page's engine starts none.
  map.Threads = 1;
  for (auto [name, field] : {std::pair{"level", &map.Level}, std::pair{"replay", &map.Replay}})
    if (auto bad = TextField(page, name, *field)) return BadRequest{*bad};
  if (map.Level.empty()) return BadRequest{"no level"};

  // The options given as text, read as the command line reads them; of several sizes the last
  // holds.
  constexpr std::pair<Option, request::SizeBy> kTextOptions[] = {
      {Option::Scale, request::SizeBy::Scale},         {Option::Width, request::SizeBy::Width},
      {Option::Height, request::SizeBy::Height},       {Option::Size, request::SizeBy::Size},
      {Option::Colors, request::SizeBy::DefaultScale},  // not a size: the colours
  };
  // Each size row overwrites map.Size whole, so the table's order decides, not the JSON's: with
  // scale "2" and height "300" both accepted, Height replaces Scale and the 2 is gone. A refused
  // value ends the parse even if a later row would have replaced it.
  for (const auto& [option, size] : kTextOptions) {
    std::string value;
    if (auto bad = TextField(page, request::RuleOf(option).Flag, value)) return BadRequest{*bad};
    if (value.empty()) continue;
    auto read = request::ReadOption(option, value);
    if (auto* refused = std::get_if<request::OptionRefusal>(&read)) return *refused;
    const request::OptionValue& got = std::get<request::OptionValue>(read);
    // std::get throws when the value holds another type, so the first two branches must agree with
    // what ReadOption yields for their options. Width, height and size are only checked here;
    // their typed text goes on in the request.
    if (option == Option::Colors)
      map.Colors = std::get<MapColors>(got);
    else if (option == Option::Scale)
      map.Size = {size, std::get<double>(got), {}};
    else
      map.Size = {size, kDefaultScale, value};
  }
  const auto arrows = page.find("arrows");
  if (arrows != page.end() && !arrows->is_null()) {
    if (!arrows->is_boolean()) return BadRequest{"arrows is not true or false"};
    map.ArrowApples = arrows->get<bool>();
  }
  // The budget is a number on the page; its rule is the command line's --max-pixels.
  const auto budget = page.find("maxPixels");
  if (budget != page.end() && !budget->is_null()) {
    // A number is judged by its JSON text: 5000000 becomes "5000000" and 1.5 becomes "1.5". Unlike
    // the text options, an empty string is not skipped but goes to the grammar too.
    const std::string value = budget->is_string() ? budget->get<std::string>() : budget->dump();
    auto read = request::ReadOption(Option::MaxPixels, value);
    if (auto* refused = std::get_if<request::OptionRefusal>(&read)) return *refused;
    map.MaxPixels = std::get<std::int64_t>(std::get<request::OptionValue>(read));
  }
  return map;
}

json DrawnJson(const request::DrawnInput& drawn) {
  json out;
  out["ok"] = !drawn.Refused;
  out["outcome"] = OutcomeWord(drawn.Result());
  out["message"] = drawn.Refused ? request::Describe(*drawn.Refused, Language::English) : "";
  out["messageRu"] = drawn.Refused ? request::Describe(*drawn.Refused, Language::Russian) : "";
  // Both lists are filled in one pass, so equal indexes hold the same warning; a refused drawing
  // still lists its warnings.
  json warnings = json::array(), russian = json::array();
  for (const request::Warning& w : drawn.Warnings) {
    warnings.push_back(request::Describe(w, Language::English));
    russian.push_back(request::Describe(w, Language::Russian));
  }
  out["warnings"] = std::move(warnings);
  out["warningsRu"] = std::move(russian);
  out["level"] = drawn.Level;
  out["layout"] = request::LayoutName(drawn.Layout);
  out["title"] = drawn.Title;
  out["width"] = drawn.Width;
  out["height"] = drawn.Height;
  out["timings"] = {{"readMs", drawn.ReadMs},
                    {"nestingMs", drawn.NestingMs},
                    {"renderMs", drawn.RenderMs},
                    {"writeMs", drawn.WriteMs},
                    {"ms", drawn.Ms}};
  return out;
}

json RefusedJson(const std::string& english, const std::string& russian) {
  // The warning lists are explicit empty arrays, since a default json is null, so the page can
  // walk them as in DrawnJson's answer.
  return json{{"ok", false},          {"outcome", "failed"},       {"message", english},
              {"messageRu", russian}, {"warnings", json::array()}, {"warningsRu", json::array()}};
}

json RefusedJson(const request::OptionRefusal& refusal) {
  return RefusedJson(request::Describe(refusal, Language::English),
                     request::Describe(refusal, Language::Russian));
}

}  // namespace velmora::web
