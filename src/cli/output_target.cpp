/*
 * Turns an output argument into a target and a format, taking "-" as standard output before
 * treating the text as a path, and puts the request layer's clash refusal into English.
 */
#include "output_target.h"

#include "platform/path_text.h"
#include "request/describe.h"
#include "request/output_clash.h"

namespace velmora::cli {

bool IsStandardOutput(const std::string& output) { return output == "-"; }

bool WritesIntoStandardOutput(const std::string& output) {
  return IsStandardOutput(output) || request::StandardOutputIs(PathFromUtf8(output));
}

std::optional<std::string> OutputIsAnInput(const std::string& output,
                                           const std::vector<InputFile>& inputs) {
  if (auto refused = request::OutputIsAnInput(output, inputs))
    return request::Describe(*refused, request::Language::English);
  return std::nullopt;
}

MapTarget TargetOf(const std::string& output) {
  return IsStandardOutput(output) ? MapTarget::StandardOutput()
                                  : MapTarget::File(PathFromUtf8(output));
}

MapFormat ChosenFormat(const std::string& output, std::optional<MapFormat> given) {
  // A given format wins even where the extension names another, so MAP.png can hold a bitmap.
  if (given) return *given;
  if (IsStandardOutput(output)) return MapFormat::Bmp;
  return MapFormatOfPath(PathFromUtf8(output)).value_or(MapFormat::Bmp);
}

}  // namespace velmora::cli
