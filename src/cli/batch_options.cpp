/*
 * Declares the batch options on a CLI11 app, then checks what the parser cannot. Add comes before
 * parsing and Check after it. Parsing writes through references into the caller's settings and
 * this object's shard text, so both must stay in place until then.
 */
#include "batch_options.h"

namespace velmora::cli {

void BatchOptions::Add(CLI::App& app, BatchSettings& settings) {
  settings_ = &settings;
  files_from_ =
      app.add_option("--files-from", settings.FilesFrom,
                     "With -O, read more inputs from FILE (- for standard input), one path a line "
                     "as find writes them; files and folders, taken after those given, empty lines "
                     "skipped. Default: none")
          ->type_name("FILE|-");
  // needs looks --files-from up by name, so that option has to be added first.
  app.add_flag("--null", settings.Null,
               "With --files-from, the paths are separated by NUL bytes (find -print0), so "
               "that a name may hold a line break. Default: one a line")
      ->needs("--files-from");
  shard_option_ =
      app.add_option(
             "--shard", shard_,
             "With -O, draw only this run's share of the inputs, K of N (K from 0 to N - 1): "
             "those whose map path below DIR, before the extension and with / between "
             "names, hashes to K by FNV-1a 64 mod N. N runs with the same arguments draw "
             "every input once. Default: every input")
          ->type_name("K/N");
  update_ =
      app.add_flag("--update", settings.Update,
                   "With -O, skip an input whose map is there and at least as new as the input, "
                   "the level a replay is drawn over and the LGR: its outcome is \"up to date\". "
                   "Default: every map drawn");
}

// Const, yet it fills settings.Share through the stored pointer; without --shard, Share is left as
// it was.
std::optional<std::string> BatchOptions::Check(bool many) const {
  BatchSettings& settings = *settings_;
  if (!many) {
    // --null is not listed, as it cannot parse without --files-from. For example, --shard 1/4
    // without -O returns "--shard is for many inputs: give -O DIR".
    for (const CLI::Option* option : {files_from_, shard_option_, update_})
      if (option->count() > 0) return option->get_name() + " is for many inputs: give -O DIR";
    return std::nullopt;
  }
  if (shard_option_->count() > 0) {
    settings.Share = ParseShard(shard_);
    if (!settings.Share)
      return "Invalid shard: " + shard_ +
             " (K/N in decimal digits: N from 1 to 18446744073709551615, K from 0 to N - 1)";
  }
  return std::nullopt;
}

}  // namespace velmora::cli
