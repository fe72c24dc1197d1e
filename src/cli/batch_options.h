// The options that only a batch has and that its scale-out needs: --files-from and --null for
// a list of inputs, --shard for one machine's share, --update to skip maps that are new enough.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "batch_run.h"

namespace velmora::cli {

class BatchOptions {
 public:
  // Adds the options to app; they fill `settings` once parsed.
  void Add(CLI::App& app, BatchSettings& settings);
  // After parsing: the message of a mistake, or nothing. many: -O was given.
  std::optional<std::string> Check(bool many) const;

 private:
  BatchSettings* settings_ = nullptr;
  std::string shard_;
  CLI::Option* files_from_ = nullptr;
  CLI::Option* shard_option_ = nullptr;
  CLI::Option* update_ = nullptr;
};

}  // namespace velmora::cli
