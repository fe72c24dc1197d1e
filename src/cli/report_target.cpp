#include "report_target.h"

#include <system_error>
#include <utility>

#include "platform/path_text.h"
#include "platform/save_file.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

fs::path Place(const fs::path& path) {
  std::error_code ec;
  fs::path place = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::absolute(path, ec).lexically_normal() : place;
}

}  // namespace

ReportTarget::ReportTarget(std::string json) : json_(std::move(json)) {
  if (IsStandardOutput()) {
    identity_ = StandardOutputIdentity();
    return;
  }
  const fs::path path = PathFromUtf8(json_);
  identity_ = IdentityOf(path);
  place_ = Place(path);
}

bool ReportTarget::IsAt(const fs::path& path) const {
  if (path.empty()) return false;
  if (identity_ && IdentityOf(path) == identity_) return true;
  // The name first: most maps of a batch are not the report's, and need no look at the disk.
  return !place_.empty() && path.filename() == place_.filename() && Place(path) == place_;
}

void ReportTarget::Save(const std::function<void(ByteSink&)>& write) const {
  if (IsStandardOutput()) {
    WriteStandardOutput(write);
  } else {
    SaveFile(PathFromUtf8(json_), write);
  }
}

}  // namespace velmora::cli
