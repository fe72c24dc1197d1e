#include "request/output_clash.h"

#include <system_error>

#include "platform/file_identity.h"
#include "platform/path_text.h"

namespace velmora::request {
namespace {

// Whether standard output was opened on the file at path.
bool StandardOutputIs(const std::filesystem::path& path) {
  const std::optional<FileIdentity> out = StandardOutputIdentity();
  return out && IdentityOf(path) == out;
}

}  // namespace

std::optional<Refusal> OutputIsAnInput(const std::string& output,
                                       const std::vector<InputFile>& inputs) {
  const bool standard_output = output == "-";
  const std::filesystem::path out = PathFromUtf8(output);
  for (const InputFile& input : inputs) {
    if (input.Path.empty()) continue;
    bool same = false;
    if (standard_output) {
      same = StandardOutputIs(input.Path);
    } else {
      // An output that is not there yet is no input; one that cannot be compared is left to
      // the save to report.
      std::error_code ec;
      same = std::filesystem::exists(out, ec) && std::filesystem::equivalent(out, input.Path, ec);
    }
    if (!same) continue;
    Refusal refusal;
    refusal.Why = Cause::OutputIsAnInput;
    refusal.BadUsage = true;
    refusal.File = output;
    refusal.Output = output;
    refusal.Role = input.Role;
    refusal.Other = Utf8OfPath(input.Path);
    return refusal;
  }
  return std::nullopt;
}

}  // namespace velmora::request
