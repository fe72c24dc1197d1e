// A request's way through the request layer with fuzzed options and files: the option texts
// are read by the grammar (a refusal is described in both languages), the file is written as a
// level or as a replay beside a copy of it, drawn under a small budget and a time limit, and
// encoded in the format chosen. Every refusal is described, beginning with a file of the run.
//
// Input: a flags byte (bits 0-1: bmp, png, svg; bit 2: arrows; bits 3-4: the size rule scale,
// width, height, size; bit 5: the file is a replay), then three texts each ended by a NUL (the
// size rule's value, --max-pixels, --time-limit; an empty one is not given), then the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <variant>

#include "platform/byte_sink.h"
#include "request/describe.h"
#include "request/map_request.h"
#include "request/option_grammar.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::request;

// Counts the bytes of a map without keeping them.
class CountingSink final : public ByteSink {
 public:
  void Write(const void*, std::size_t size) override { bytes_ += size; }
  std::uint64_t Bytes() const { return bytes_; }

 private:
  std::uint64_t bytes_ = 0;
};

// The run's own folder for the files, removed when the run ends.
class RunFolder {
 public:
  RunFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("velmora-request-fuzz-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Folder() {
  static const RunFolder folder;
  return folder.Path();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The next text up to a NUL; false when there is none.
bool TakeText(std::string_view& rest, std::string_view& text) {
  const std::size_t nul = rest.find('\0');
  if (nul == std::string_view::npos) return false;
  text = rest.substr(0, nul);
  rest.remove_prefix(nul + 1);
  return true;
}

// Both describers give a line, the English one beginning with a file of the run.
void CheckDescribed(const Refusal& refusal, const std::string& level, const std::string& replay) {
  const std::string english = Describe(refusal, Language::English);
  if (Describe(refusal, Language::Russian).empty()) __builtin_trap();
  if (refusal.Why == Cause::OutputIsAnInput) return;
  const auto begins = [&](const std::string& file) { return english.rfind(file + ": ", 0) == 0; };
  if (!begins(level) && !begins(replay)) __builtin_trap();
}

// A refusal of an option is described, or its value taken.
template <typename T>
bool ReadInto(Option option, std::string_view text, T& into) {
  auto read = ReadOption(option, text);
  if (auto* refused = std::get_if<OptionRefusal>(&read)) {
    if (Describe(*refused, Language::English).empty() ||
        Describe(*refused, Language::Russian).empty())
      __builtin_trap();
    return false;
  }
  into = std::get<T>(std::get<OptionValue>(read));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::uint8_t flags = data[0];
  std::string_view size_text, pixels_text, seconds_text;
  if (!TakeText(rest, size_text) || !TakeText(rest, pixels_text) || !TakeText(rest, seconds_text))
    return 0;

  MapRequest request;
  const MapFormat formats[] = {MapFormat::Bmp, MapFormat::Png, MapFormat::Svg, MapFormat::Png};
  request.Format = formats[flags & 3];
  request.ArrowApples = (flags & 4) != 0;
  request.Threads = 1;
  // Maps of a few megapixels at most keep runs fast; a budget typed may only lower it.
  request.MaxPixels = 4'000'000;
  request.TimeLimit = 2.0;
  if (!size_text.empty()) {
    const SizeBy rules[] = {SizeBy::Scale, SizeBy::Width, SizeBy::Height, SizeBy::Size};
    const Option options[] = {Option::Scale, Option::Width, Option::Height, Option::Size};
    const int rule = (flags >> 3) & 3;
    request.Size.By = rules[rule];
    if (rule == 0) {
      if (!ReadInto(options[rule], size_text, request.Size.Scale)) return 0;
    } else {
      std::int64_t pixels = 0;
      if (!ReadInto(options[rule], size_text, pixels)) return 0;
      request.Size.Pixels = std::string(size_text);
    }
  }
  if (!pixels_text.empty()) {
    std::int64_t budget = 0;
    if (!ReadInto(Option::MaxPixels, pixels_text, budget)) return 0;
    if (budget < request.MaxPixels) request.MaxPixels = budget;
  }
  if (!seconds_text.empty()) {
    double seconds = 0;
    if (!ReadInto(Option::TimeLimit, seconds_text, seconds)) return 0;
    if (seconds < *request.TimeLimit) request.TimeLimit = seconds;
  }

  const fs::path level = Folder() / "level.lev";
  const fs::path replay = Folder() / "ride.rec";
  WriteFile(level, rest);
  if ((flags & 32) != 0) {
    WriteFile(replay, rest);
    request.Replay = replay.string();
  } else {
    request.Level = level.string();
  }

  static Worker worker(1);
  DrawnInput drawn = DrawInput(request, worker);
  if (!drawn.Refused) {
    CountingSink sink;
    EncodeMap(drawn, worker, request.Format, sink);
    if (!drawn.Refused && sink.Bytes() == 0) __builtin_trap();
  }
  if (drawn.Refused) {
    if (drawn.Result() == Outcome::Rendered) __builtin_trap();
    CheckDescribed(*drawn.Refused, level.string(), replay.string());
  }
  for (const Warning& w : drawn.Warnings)
    if (Describe(w, Language::English).empty() || Describe(w, Language::Russian).empty())
      __builtin_trap();
  return 0;
}
