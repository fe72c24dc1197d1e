#include "json_report.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "terminal_text.h"

namespace velmora::cli {
namespace {

// Keys in the order written here, which reads best.
using json = nlohmann::ordered_json;

// A value that is not known (a step not reached) is null.
json Known(std::int64_t value) { return value < 0 ? json(nullptr) : json(value); }
json Known(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// Milliseconds to the microsecond: what a clock's last digits add is noise.
double Rounded(double ms) { return std::round(ms * 1000) / 1000; }

// Paths are bytes on most systems and need not be UTF-8: a byte that is not is shown as
// U+FFFD rather than failing the report, and the path's bytes are given beside it in hex, so
// that the file can still be found.
void PutPath(json& entry, const std::string& key, const std::string& path) {
  entry[key] = path;
  if (IsUtf8(path)) return;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  entry[key + "_bytes"] = hex;
}

std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The fields every entry has; those of the steps stay null.
json Entry(const std::string& input, const std::string* output, const char* outcome) {
  json entry;
  PutPath(entry, "path", input);
  if (output != nullptr) PutPath(entry, "output", *output);
  entry["outcome"] = outcome;
  entry["message"] = nullptr;
  entry["warnings"] = json::array();
  return entry;
}

}  // namespace

JsonReport::JsonReport(ByteSink& sink) : sink_(sink) {
  static constexpr char kStart[] = "{\"inputs\":[";
  sink_.Write(kStart, sizeof kStart - 1);
}

void JsonReport::Add(std::size_t index, const std::string& input, const std::string& output,
                     const InputResult& r) {
  json entry =
      Entry(input, r.Result == Outcome::Rendered ? &output : nullptr, OutcomeName(r.Result));
  entry["message"] = Known(r.Message);
  entry["warnings"] = r.Warnings;
  if (!r.Level.empty()) {
    PutPath(entry, "level", r.Level);
  } else {
    entry["level"] = nullptr;
  }
  entry["layout"] = Known(r.Layout);
  entry["title"] = r.Layout.empty() ? json(nullptr) : json(r.Title);
  entry["width"] = Known(r.Width);
  entry["height"] = Known(r.Height);
  entry["polygons"] = Known(r.Polygons);
  entry["vertices"] = Known(r.Vertices);
  entry["objects"] = Known(r.Objects);
  entry["replay_frames"] = Known(r.ReplayFrames);
  // Per rider of a replay's whole ride; null for a level, or a replay not read so far.
  json riders = r.Riders.empty() ? json(nullptr) : json::array();
  for (const RiderTally& t : r.Riders)
    riders.push_back({{"frames", t.Frames},
                      {"seconds", static_cast<double>(t.Frames) / kRideFramesPerSecond},
                      {"apples", t.Apples},
                      {"finish_s", t.FinishSeconds ? json(*t.FinishSeconds) : json(nullptr)}});
  entry["riders"] = std::move(riders);
  entry["milliseconds"] = Rounded(r.Ms);
  entry["timings"] = {{"read", Rounded(r.ReadMs)},
                      {"nesting", Rounded(r.NestingMs)},
                      {"render", Rounded(r.RenderMs)},
                      {"write", Rounded(r.WriteMs)}};
  Queue(index, Dump(entry));
}

void JsonReport::AddUpToDate(std::size_t index, const std::string& input,
                             const std::string& output) {
  Queue(index, Dump(Entry(input, &output, kUpToDate)));
}

void JsonReport::AddNotReached(std::size_t index, const std::string& input) {
  Queue(index, Dump(Entry(input, nullptr, kNotReached)));
}

void JsonReport::Queue(std::size_t index, std::string entry) {
  waiting_.emplace(index, std::move(entry));
  for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_;
       it = waiting_.begin()) {
    Put(it->second);
    waiting_.erase(it);
    ++next_;
  }
}

void JsonReport::Put(const std::string& entry) {
  // One entry a line, so that the report can be read by eye and by line-based tools too.
  const std::string line = (written_++ == 0 ? "\n" : ",\n") + entry;
  sink_.Write(line.data(), line.size());
}

void JsonReport::Finish(const Tally& tally, std::size_t total, double seconds) {
  for (const auto& [index, entry] : waiting_) Put(entry);
  waiting_.clear();
  const json summary = {
      {"files", total},
      {"rendered", tally.Rendered},
      {"up_to_date", tally.UpToDate},
      {"not_recognised", tally.NotRecognised},
      {"unmatched", tally.Unmatched},
      {"failed", tally.Failed},
      {"not_reached", total - tally.Done()},
      {"seconds", Rounded(seconds * 1000) / 1000},
  };
  const std::string end = "\n],\"summary\":" + Dump(summary) + "}\n";
  sink_.Write(end.data(), end.size());
}

}  // namespace velmora::cli
