// Where the JSON report of a run goes: a file, or standard output for "--json -". A report is
// never written over an input or over a map of the same run.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/byte_sink.h"
#include "platform/file_identity.h"

namespace velmora::cli {

class ReportTarget {
 public:
  explicit ReportTarget(std::string json);

  bool IsStandardOutput() const { return json_ == "-"; }
  const std::string& Name() const { return json_; }

  // Whether the report would be written into the file at path: the same file by identity (for
  // standard output, the file it was opened on), or, for a file not there yet, the same place.
  bool IsAt(const std::filesystem::path& path) const;

  // Writes the report: into standard output, or saved as SaveFile saves (replaced once whole).
  void Save(const std::function<void(ByteSink&)>& write) const;

 private:
  std::string json_;
  std::optional<FileIdentity> identity_;
  std::filesystem::path place_;  // absolute, links resolved as far as they exist; empty for "-"
};

}  // namespace velmora::cli
