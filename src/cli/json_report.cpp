#include "json_report.h"

#include <nlohmann/json.hpp>

namespace velmora::cli {
namespace {

// Keys in the order written here, which reads best.
using json = nlohmann::ordered_json;

// A value that is not known (a step not reached) is null.
json Known(std::int64_t value) { return value < 0 ? json(nullptr) : json(value); }
json Known(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// Paths are bytes on most systems and need not be UTF-8: a byte that is not is shown as
// U+FFFD rather than failing the report.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

JsonReport::JsonReport(ByteSink& sink) : sink_(sink) {
  static constexpr char kStart[] = "{\"inputs\":[";
  sink_.Write(kStart, sizeof kStart - 1);
}

void JsonReport::Add(std::size_t index, const std::string& input, const std::string& output,
                     const InputResult& r) {
  const json entry = {
      {"path", input},
      {"output", output},
      {"outcome", OutcomeName(r.Result)},
      {"message", Known(r.Message)},
      {"warnings", r.Warnings},
      {"level", Known(r.Level)},
      {"layout", Known(r.Layout)},
      {"title", r.Layout.empty() ? json(nullptr) : json(r.Title)},
      {"width", Known(r.Width)},
      {"height", Known(r.Height)},
      {"polygons", Known(r.Polygons)},
      {"vertices", Known(r.Vertices)},
      {"objects", Known(r.Objects)},
      {"replay_frames", Known(r.ReplayFrames)},
      {"milliseconds", r.Ms},
      {"timings",
       {{"read", r.ReadMs}, {"nesting", r.NestingMs}, {"render", r.RenderMs}, {"write", r.WriteMs}}},
  };
  waiting_.emplace(index, Dump(entry));
  for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_; it = waiting_.begin()) {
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
      {"not_recognised", tally.NotRecognised},
      {"unmatched", tally.Unmatched},
      {"failed", tally.Failed},
      {"not_reached", total - tally.Done()},
      {"seconds", seconds},
  };
  const std::string end = "\n],\"summary\":" + Dump(summary) + "}\n";
  sink_.Write(end.data(), end.size());
}

}  // namespace velmora::cli
