// Many inputs in one run: each level or replay found is drawn to its map below the output
// folder, by a pool of worker threads that each keep their model, bitmap and writer from one
// file to the next. A file that fails is reported and skipped; the others go on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/map_format.h"
#include "render_input.h"
#include "shard.h"

namespace velmora::cli {

struct BatchSettings {
  std::string OutputDir;              // UTF-8
  MapFormat Format = MapFormat::Bmp;  // its name is the extension appended to each input's
  unsigned Jobs = 1;                  // worker threads, at least 1
  bool Quiet = false;                 // no progress line and no summary
  std::string Json;                   // the report's path, "-" standard output; empty: none
  std::string FilesFrom;              // a list of more inputs, "-" standard input; empty: none
  bool Null = false;                  // the list's paths end in NUL bytes, not line breaks
  std::optional<Shard> Share;         // only this share of the inputs; none: all
  bool Update = false;                // maps at least as new as their inputs are kept
};

// The map of a found input: the output folder, the input's relative path, the format's
// extension ("pack/A.lev" gives DIR/pack/A.lev.png).
std::filesystem::path MapPathFor(const std::filesystem::path& output_dir,
                                 const std::filesystem::path& relative, MapFormat format);

// Renders every input found below `given` (see FindInputs). out: the summary line; err: the
// progress line (when it is a terminal and not quiet), warnings as they come, then each input
// that was not rendered with its message. Exit codes: 0 every input rendered or up to date, 1
// any was not (or the output folder or the report could not be made), 2 a report that would
// overwrite an input or a map, or a list of inputs that cannot be read, 128 + the signal when
// SIGINT or SIGTERM stopped it (the inputs in flight are finished first).
int RunBatch(const std::vector<std::string>& given, RenderOptions options,
             const BatchSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
