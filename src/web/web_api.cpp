// The engine's entry points for the page's Web Worker, as a C ABI. The files the user chose are
// put into a folder of the engine's memory file system and read from there by velmora-render's
// own code, so a map, a message and a saved file are exactly the command line's. Texts are UTF-8;
// the JSON and the bytes handed back stay valid until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "level/open_replay.h"
#include "platform/cp1251.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "render_input.h"
#include "color_list.h"
#include "web_request.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora;
using nlohmann::json;

// The chosen files, under their own names: messages then name them as the user knows them.
constexpr const char* kInputFolder = "/velmora/in";
constexpr const char* kOutputFolder = "/velmora/out";

std::string g_reply;   // the last JSON answer
std::string g_output;  // the last bytes: RGBA pixels or a map file
cli::Worker& MapWorker() {
  static cli::Worker worker(1);
  return worker;
}

const char* Reply(const json& answer) {
  g_reply = answer.dump(-1, ' ', false, json::error_handler_t::replace);
  return g_reply.c_str();
}

const char* Reply(std::string answer) {
  g_reply = std::move(answer);
  return g_reply.c_str();
}

const char* Failure(const std::string& message) {
  return Reply(json{{"ok", false}, {"outcome", "failed"}, {"message", message},
                    {"messageRu", message}, {"warnings", json::array()},
                    {"warningsRu", json::array()}});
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
  fs::create_directories(kOutputFolder);
  fs::current_path(kInputFolder);
  ready = true;
}

}  // namespace

extern "C" {

// Puts a chosen file's bytes under its name, replacing a file of that name. 0 when done.
EMSCRIPTEN_KEEPALIVE int vm_put_file(const char* name, const std::uint8_t* data, std::size_t size) {
  try {
    Prepare();
    if (!IsPlainName(name)) return 1;
    std::ofstream out(fs::path(kInputFolder) / PathFromUtf8(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return out.good() ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// Forgets every file put before: a new choice of files starts afresh.
EMSCRIPTEN_KEEPALIVE void vm_clear_files() {
  Prepare();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kInputFolder, ec)) fs::remove(entry.path(), ec);
  MapWorker().Map = Bitmap();
}

// A replay's header: {"readable", "version", "levelId", "levelName"} (the name for version 131).
EMSCRIPTEN_KEEPALIVE const char* vm_replay(const char* name) {
  try {
    Prepare();
    const OpenedReplay replay(SharedFiles(), PathFromUtf8(name));
    const ReplayHeader& header = replay.Header();
    return Reply(json{{"readable", replay.IsOpen() && replay.Readable()},
                      {"version", header.Version},
                      {"levelId", header.LevelId},
                      {"levelName", Cp1251ToUtf8(header.LevelName)}});
  } catch (const std::exception& e) {
    return Failure(std::string(name) + ": " + e.what());
  }
}

// The window's identifier test: 1 when the level is the one the replay was recorded on.
EMSCRIPTEN_KEEPALIVE int vm_matches(const char* replay_name, const char* level_name) {
  try {
    Prepare();
    const OpenedReplay replay(SharedFiles(), PathFromUtf8(replay_name));
    return replay.IsOpen() && replay.Readable() && replay.Match(PathFromUtf8(level_name)).IsMatch();
  } catch (const std::exception&) {
    return 0;
  }
}

// The six colours of an LGR's "qcolors.pcx", over the colours given (velmora-render's --colors
// form; empty for the standard ones), which an LGR without that image leaves as they are:
// {"ok", "message", "warnings", "colors"}.
EMSCRIPTEN_KEEPALIVE const char* vm_lgr(const char* name, const char* colors) {
  try {
    Prepare();
    cli::RenderOptions options;
    options.Lgr = name;
    if (*colors != '\0') options.Colors = cli::ParseColorList(colors);
    std::vector<std::string> warnings;
    if (auto failure = cli::TakeLgrOnce(options, warnings)) return Failure(*failure);
    return Reply(json{{"ok", true},
                      {"warnings", warnings},
                      {"colors", cli::FormatColorList(*options.Colors)}});
  } catch (const std::exception& e) {
    return Failure(std::string(name) + ": " + e.what());
  }
}

// Draws the map a request describes (web_request.h); when it is drawn, its pixels as RGBA are
// the output (vm_output_data). The answer is the outcome's JSON.
EMSCRIPTEN_KEEPALIVE const char* vm_draw(const char* request) {
  try {
    Prepare();
    web::MapRequest map = web::ParseMapRequest(request);
    // The bitmap is what is wanted; the file the command line would write goes nowhere.
    map.What.Output = "/dev/null";
    map.What.Format = MapFormat::Bmp;
    cli::Worker& worker = MapWorker();
    const cli::InputResult result = cli::RenderInput(map.What, map.Options, worker);
    if (result.Result == cli::Outcome::Rendered)
      PixelsAsRgba(worker.Map, g_output);
    else
      g_output.clear();
    return Reply(web::ResultJson(result, !map.What.Replay.empty()));
  } catch (const std::exception& e) {
    g_output.clear();
    return Failure(e.what());
  }
}

// Writes the map a request describes as a file in the format ("bmp", "png", "svg"), exactly as
// velmora-render writes it; the file's bytes are the output.
EMSCRIPTEN_KEEPALIVE const char* vm_save(const char* request, const char* format) {
  try {
    Prepare();
    web::MapRequest map = web::ParseMapRequest(request);
    const auto chosen = MapFormatNamed(format);
    if (!chosen) return Failure(std::string("unknown format: ") + format);
    const fs::path file = fs::path(kOutputFolder) / ("map." + std::string(FormatName(*chosen)));
    map.What.Output = Utf8OfPath(file);
    map.What.Format = *chosen;
    const cli::InputResult result = cli::RenderInput(map.What, map.Options, MapWorker());
    g_output.clear();
    if (result.Result == cli::Outcome::Rendered) {
      std::ifstream in(file, std::ios::binary);
      g_output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    fs::remove(file, ec);
    return Reply(web::ResultJson(result, !map.What.Replay.empty()));
  } catch (const std::exception& e) {
    g_output.clear();
    return Failure(e.what());
  }
}

// The standard colours, as velmora-render's --colors takes them.
EMSCRIPTEN_KEEPALIVE const char* vm_standard_colors() {
  return Reply(cli::FormatColorList(MapColors::Defaults()));
}

EMSCRIPTEN_KEEPALIVE const char* vm_output_data() { return g_output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t vm_output_size() { return g_output.size(); }

}  // extern "C"
