// The engine's entry points for the page's Web Worker, as a C ABI over the request layer. The
// files the user chose are put into a folder of the engine's memory file system, from which the
// request layer reads them as the command line reads files, so a map and a message are exactly
// the command line's. A drawn map is kept, and a download encodes that map into memory: nothing
// is read back from a file the engine wrote. Texts are UTF-8; the JSON and the bytes handed back
// stay valid until the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "level/file_kind.h"
#include "level/open_replay.h"
#include "platform/ascii_case.h"
#include "platform/byte_sink.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "request/describe.h"
#include "request/replay_level.h"
#include "web_request.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora;
using nlohmann::json;
using request::Language;

// The chosen files, under their own names: messages then name them as the user knows them.
constexpr const char* kInputFolder = "/velmora/in";

std::string g_reply;   // the last JSON answer
std::string g_output;  // the last bytes: RGBA pixels or a map file

// The map on the page's canvas, kept for its downloads, and the one a gallery's tile draws.
request::Worker& MapWorker() {
  static request::Worker worker(1);
  return worker;
}
request::Worker& TileWorker() {
  static request::Worker worker(1);
  return worker;
}
std::optional<request::DrawnInput> g_kept;

const char* Reply(const json& answer) {
  g_reply = answer.dump(-1, ' ', false, json::error_handler_t::replace);
  return g_reply.c_str();
}

// What went wrong in the engine itself: the same words in both languages.
const char* Failure(const std::string& message) {
  return Reply(web::RefusedJson(message, message));
}

// A file's name as a single entry of the input folder; nothing for one that cannot be.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The map's pixels top row first, 4 bytes a pixel (red, green, blue, opaque), as a canvas's
// ImageData holds them.
void PixelsAsRgba(const Bitmap& map, std::string& out) {
  const std::size_t w = static_cast<std::size_t>(map.Width());
  out.resize(map.Empty() ? 0 : w * static_cast<std::size_t>(map.Height()) * 4);
  char* dst = out.data();
  for (std::int32_t y = 0; y < map.Height() && !map.Empty(); ++y) {
    const std::uint8_t* src = map.Row(y);
    for (std::size_t x = 0; x < w; ++x, src += 3, dst += 4) {
      dst[0] = static_cast<char>(src[2]);
      dst[1] = static_cast<char>(src[1]);
      dst[2] = static_cast<char>(src[0]);
      dst[3] = static_cast<char>(0xFF);
    }
  }
}

void Prepare() {
  static bool ready = false;
  if (ready) return;
  fs::create_directories(kInputFolder);
  fs::current_path(kInputFolder);
  ready = true;
}

// The role of a chosen file by its name, as the window decides it; an LGR by its extension too,
// and anything else is tried as a level, which then says what it is not.
const char* RoleOf(const std::string& name) {
  switch (KindOfPath(name)) {
    case FileKind::Replay: return "replay";
    case FileKind::Level: return "level";
    case FileKind::None: break;
  }
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && LowerAscii(name.substr(dot)) == ".lgr") return "lgr";
  return "level";
}

json Texts(const char* key, const std::string& english, const std::string& russian) {
  return json{{key, english}, {std::string(key) + "Ru", russian}};
}

// A replay among the files chosen: the level it is drawn over, by the request layer's pairing
// rule over the level files chosen (`candidates`, by their names), or why there is none.
json PairedReplay(const std::string& name, const std::vector<fs::path>& candidates) {
  json out{{"name", name}, {"level", nullptr}};
  const OpenedReplay replay(SharedFiles(), PathFromUtf8(name));
  if (replay.IsOpen() && replay.Readable()) {
    const request::LevelChoice choice = request::FindReplayLevel(replay, candidates);
    if (choice.Level) {
      out["level"] = Utf8OfPath(*choice.Level);
      if (choice.Chosen) {
        out.update(Texts("warning", request::Describe(*choice.Chosen, Language::English),
                         request::Describe(*choice.Chosen, Language::Russian)));
      }
      return out;
    }
  }
  // Why it has none, as drawing it would say.
  request::MapRequest map;
  map.Replay = name;
  map.From = request::FrontEnd::Page;
  map.Threads = 1;
  const request::DrawnInput drawn = request::DrawInput(map, TileWorker());
  if (drawn.Refused) {
    out.update(Texts("message", request::Describe(*drawn.Refused, Language::English),
                     request::Describe(*drawn.Refused, Language::Russian)));
  }
  return out;
}

}  // namespace

extern "C" {

// Puts a chosen file's bytes under its name, replacing a file of that name. 0 when done.
EMSCRIPTEN_KEEPALIVE int vm_put_file(const char* name, const std::uint8_t* data, std::size_t size) {
  try {
    Prepare();
    if (!IsPlainName(name)) return 1;
    std::ofstream out(fs::path(kInputFolder) / PathFromUtf8(name),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return out.good() ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// Forgets every file put before, and the map kept: a new choice of files starts afresh.
EMSCRIPTEN_KEEPALIVE void vm_clear_files() {
  Prepare();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kInputFolder, ec)) fs::remove(entry.path(), ec);
  g_kept.reset();
  MapWorker().Map = Bitmap();
  TileWorker().Map = Bitmap();
}

// The files put, sorted by what they are (a JSON array of their names, in the order chosen):
// {"levels", "lgrs", "replays": [{"name", "level" (null: none), "message", "messageRu" (why
// none), "warning", "warningRu" (paired by identifier, not by name)}]}.
EMSCRIPTEN_KEEPALIVE const char* vm_sort(const char* names) {
  try {
    Prepare();
    const json list = json::parse(names, nullptr, false);
    if (!list.is_array()) return Failure("the names are not a JSON array");
    std::vector<std::string> names;
    for (const json& entry : list)
      if (entry.is_string()) names.push_back(entry.get<std::string>());
    // A replay's candidates are the level files chosen, in byte order of their names as in a
    // folder, so that the same files pair alike whatever order they were chosen in.
    std::vector<fs::path> candidates;
    for (const std::string& name : names)
      if (KindOfPath(name) == FileKind::Level) candidates.push_back(PathFromUtf8(name));
    std::sort(candidates.begin(), candidates.end());
    json levels = json::array(), lgrs = json::array(), replays = json::array();
    for (const std::string& name : names) {
      const std::string role = RoleOf(name);
      if (role == "replay")
        replays.push_back(PairedReplay(name, candidates));
      else if (role == "lgr")
        lgrs.push_back(name);
      else
        levels.push_back(name);
    }
    return Reply(json{{"levels", levels}, {"lgrs", lgrs}, {"replays", replays}});
  } catch (const std::exception& e) {
    return Failure(e.what());
  }
}

// The six colours of an LGR's "qcolors.pcx", over the colours given (velmora-render's --colors
// form; empty for the standard ones), which an LGR without that image leaves as they are:
// {"ok", "message", "messageRu", "warnings", "warningsRu", "colors"}.
EMSCRIPTEN_KEEPALIVE const char* vm_lgr(const char* name, const char* colors) {
  try {
    Prepare();
    MapColors base = MapColors::Defaults();
    if (*colors != '\0') {
      auto read = request::ReadOption(request::Option::Colors, colors);
      if (auto* refused = std::get_if<request::OptionRefusal>(&read))
        return Reply(web::RefusedJson(*refused));
      base = std::get<MapColors>(std::get<request::OptionValue>(read));
    }
    std::vector<request::Warning> warnings;
    const std::optional<request::Refusal> refused = request::TakeLgrColors(name, base, warnings);
    json out = refused ? web::RefusedJson(request::Describe(*refused, Language::English),
                                          request::Describe(*refused, Language::Russian))
                       : json{{"ok", true}, {"colors", request::FormatColorList(base)}};
    json english = json::array(), russian = json::array();
    for (const request::Warning& w : warnings) {
      english.push_back(request::Describe(w, Language::English));
      russian.push_back(request::Describe(w, Language::Russian));
    }
    out["warnings"] = std::move(english);
    out["warningsRu"] = std::move(russian);
    return Reply(out);
  } catch (const std::exception& e) {
    return Failure(std::string(name) + ": " + e.what());
  }
}

// Draws the map a request describes (web_request.h); when it is drawn, its pixels as RGBA are
// the output (vm_output_data). keep: the map is the page's, kept for vm_save; otherwise a
// gallery's tile, which leaves the kept map as it is. The answer is the outcome's JSON.
EMSCRIPTEN_KEEPALIVE const char* vm_draw(const char* text, int keep) {
  g_output.clear();
  if (keep) g_kept.reset();
  try {
    Prepare();
    web::PageRequest page = web::ParsePageRequest(text);
    if (auto* bad = std::get_if<web::BadRequest>(&page)) return Failure(bad->Why);
    if (auto* refused = std::get_if<request::OptionRefusal>(&page))
      return Reply(web::RefusedJson(*refused));
    // Drawn whole into the bitmap, which every format can then be encoded from.
    request::MapRequest& map = std::get<request::MapRequest>(page);
    map.Format = MapFormat::Bmp;
    request::Worker& worker = keep ? MapWorker() : TileWorker();
    request::DrawnInput drawn = request::DrawInput(map, worker);
    if (!drawn.Refused) PixelsAsRgba(worker.Map, g_output);
    const json answer = web::DrawnJson(drawn);
    if (keep && !drawn.Refused) g_kept = std::move(drawn);
    return Reply(answer);
  } catch (const std::exception& e) {
    g_output.clear();
    return Failure(e.what());
  }
}

// The kept map as a file in the format ("bmp", "png", "svg"), exactly as velmora-render writes
// it; the file's bytes are the output. The answer is the outcome's JSON.
EMSCRIPTEN_KEEPALIVE const char* vm_save(const char* format) {
  g_output.clear();
  try {
    const auto chosen = MapFormatNamed(format);
    if (!chosen) return Failure(std::string("unknown format: ") + format);
    if (!g_kept) return Failure("no map is drawn");
    // A copy: a failed encoding leaves the kept map as it was drawn.
    request::DrawnInput drawn = *g_kept;
    MemorySink sink;
    request::EncodeMap(drawn, MapWorker(), *chosen, sink);
    if (!drawn.Refused) g_output = sink.Bytes();
    return Reply(web::DrawnJson(drawn));
  } catch (const std::exception& e) {
    g_output.clear();
    return Failure(e.what());
  }
}

// The standard colours, as velmora-render's --colors takes them.
EMSCRIPTEN_KEEPALIVE const char* vm_standard_colors() {
  g_reply = request::FormatColorList(MapColors::Defaults());
  return g_reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vm_output_data() { return g_output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t vm_output_size() { return g_output.size(); }

}  // extern "C"
