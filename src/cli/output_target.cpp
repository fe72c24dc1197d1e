#include "output_target.h"

#include <system_error>

#include "platform/file_identity.h"
#include "platform/path_text.h"

namespace velmora::cli {
namespace {

// Whether standard output was opened on the file at path.
bool StandardOutputIs(const std::filesystem::path& path) {
  const std::optional<FileIdentity> out = StandardOutputIdentity();
  return out && IdentityOf(path) == out;
}

}  // namespace

bool IsStandardOutput(const std::string& output) { return output == "-"; }

bool WritesIntoStandardOutput(const std::string& output) {
  return IsStandardOutput(output) || StandardOutputIs(PathFromUtf8(output));
}

std::optional<std::string> OutputIsAnInput(const std::string& output,
                                           const std::vector<InputFile>& inputs) {
  const std::filesystem::path out = PathFromUtf8(output);
  for (const InputFile& input : inputs) {
    if (input.Path.empty()) continue;
    if (IsStandardOutput(output)) {
      if (StandardOutputIs(input.Path))
        return "Standard output is the " + std::string(input.Role) + " " + Utf8OfPath(input.Path) +
               ": the map would overwrite it; nothing written";
      continue;
    }
    // An output that is not there yet is no input; one that cannot be compared is left to
    // the save to report.
    std::error_code ec;
    if (std::filesystem::exists(out, ec) && std::filesystem::equivalent(out, input.Path, ec))
      return "The output " + output + " is the same file as the " + input.Role + " " +
             Utf8OfPath(input.Path) + ": the map would overwrite it; nothing written";
  }
  return std::nullopt;
}

MapTarget TargetOf(const std::string& output) {
  return IsStandardOutput(output) ? MapTarget::StandardOutput() : MapTarget::File(PathFromUtf8(output));
}

MapFormat ChosenFormat(const std::string& output, std::optional<MapFormat> given) {
  if (given) return *given;
  if (IsStandardOutput(output)) return MapFormat::Bmp;
  return MapFormatOfPath(PathFromUtf8(output)).value_or(MapFormat::Bmp);
}

}  // namespace velmora::cli
