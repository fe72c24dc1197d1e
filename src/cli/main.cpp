// velmora-render: draws the overview map of a level, or of a replay over its level, into a
// map file (a Windows bitmap, a PNG or an SVG document), headless; or the maps of many levels
// and replays into a folder.
#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "batch_options.h"
#include "batch_run.h"
#include "color_list.h"
#include "output_target.h"
#include "render_job.h"
#include "size_values.h"
#include "terminal_text.h"
#include "time_limit.h"
#include "formats/map_format.h"
#include "platform/errors.h"
#include "platform/terminal.h"
#include "platform/program_start.h"
#include "platform/str_to_int.h"
#include "platform/usable_cpus.h"

namespace {

constexpr int kUsageError = 2;

int BadValue(const std::string& message) {
  std::cerr << velmora::cli::TerminalText(message) << "\nRun with --help for more information.\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::cli;
  RenderJob job;
  RenderOptions& options = job.Options;
  std::vector<std::string> inputs;
  BatchSettings batch;
  batch.Jobs = velmora::UsableCpus();
  std::string colors, scale, format, time_limit;

  CLI::App app{"Draws the overview map of an Elasto Mania or Across level, or of a replay over "
               "its level, into a map file: a 24-bit Windows bitmap, a PNG or an SVG document; "
               "with -O, the maps of many levels, replays and folders of them into a folder.",
               "velmora-render"};
  app.set_version_flag("--version", "velmora-render " VELMORA_VERSION, "Print the version and exit");
  app.add_option("INPUT", inputs,
                 "With -o, one level file (\"POT06\", \"@@^!@\", \"POT14\" or grid); with a "
                 "version 131 --replay it may be left out for the level file the replay names, "
                 "found beside it. With -O, any number of level files, replays (.rec) and "
                 "folders, searched below for *.lev, *.leb, *.vel and *.rec in any letter case")
      ->type_name("FILE|FOLDER");
  auto* output = app.add_option("-o,--output", job.What.Output,
                                "Map file to write for one input, in the format its extension "
                                "names in any letter case: .png a PNG, .svg an SVG document, "
                                ".bmp or any other a 24-bit Windows bitmap; - writes the map to "
                                "standard output (required), unless -O is given")
                     ->type_name("MAP");
  auto* output_dir =
      app.add_option("-O,--output-dir", batch.OutputDir,
                     "Folder to write the map of each input into, at the input's path below the "
                     "folder given (a file given: its name) with the format's extension "
                     "appended: pack/A.lev gives DIR/pack/A.lev.png with --format png. Folders "
                     "are made as needed. Default: none, -o writes one map")
          ->type_name("DIR");
  output->excludes(output_dir);
  std::vector<std::string> format_names;
  for (const velmora::MapFormat f : velmora::AllMapFormats())
    format_names.emplace_back(velmora::FormatName(f));
  app.add_option("--format", format,
                 "The map's format whatever the output's name: bmp (a 24-bit Windows bitmap), png "
                 "(the same pixels, indexed and compressed) or svg (vector graphics of the same "
                 "map, which zoom). Default: by the output's extension; a bitmap for - and for -O")
      ->check(CLI::IsMember(format_names, CLI::ignore_case))
      ->type_name("FORMAT");
  app.add_option("-j,--jobs", batch.Jobs,
                 "With -O, how many files are drawn at once. Default: one for each CPU this "
                 "process may use, by its affinity and its cgroup's CPU quota (" +
                     std::to_string(batch.Jobs) + ")")
      ->check(CLI::Range(1u, 4096u))
      ->type_name("N");
  app.add_flag("-q,--quiet", batch.Quiet,
               "With -O, no progress line and no summary line; failures are still named. "
               "Default: a progress line when standard error is a terminal, then the summary");
  app.add_option("--json", batch.Json,
                 "Write a report of every input (path, layout, title, map size, counts, outcome, "
                 "message, milliseconds) as JSON to FILE, replaced once complete; - writes it to "
                 "standard output (the summary then goes to standard error). Default: none")
      ->type_name("FILE");
  app.add_option("--levels", options.Levels,
                 "Folder a replay's level is also looked for in, after the replay's own folder: "
                 "by the file name a version 131 replay holds, and for a version 120 replay by "
                 "its identifier (the first *.lev that passes, in name order; with -o, only "
                 "when --levels is given). Default: the replay's folder alone")
      ->type_name("DIR");
  auto* max_pixels =
      app.add_option("--max-pixels", options.MaxPixels,
                     "Refuse a bmp or png map of more pixels than N, before drawing it (an svg "
                     "map holds no pixels and is not limited). Default: 536870912 (2^29, a "
                     "bitmap of 1.5 GiB); with --size, 16777216 (2^24, 4096 x 4096)")
          ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
          ->type_name("N");
  app.add_option("--time-limit", time_limit,
                 "Give an input up once SECONDS (a number above 0, such as 0.8) have passed "
                 "since it was opened and its map is not yet drawn: it fails with a message, "
                 "and no map and no temporary file are left. A map drawn in time is saved "
                 "whole; an svg map is drawn as it is saved, so only its level's reading is "
                 "limited. With -O, each input's own. Default: none")
      ->type_name("SECONDS");
  app.add_flag("--arrows", options.ArrowApples,
               "Draw apples as arrows that show their gravity. Default: squares");
  app.add_flag("--timings", job.Timings,
               "Print read_ms, nesting_ms, render_ms (bmp and png) and the save's time as bmp_ms, "
               "png_ms or svg_ms, one a line. Default: off");
  app.add_option("--replay", job.What.Replay,
                 "Replay file (version 120 or 131) whose path is drawn over its level. Default: none")
      ->type_name("REC");
  auto* lgr = app.add_option("--lgr", options.Lgr,
                             "Take the six colours from the qcolors.pcx image of an LGR file. "
                             "Default: the standard colours")
                 ->type_name("FILE");
  auto* colors_opt = app.add_option(
      "--colors", colors,
      "Six colours #RRGGBB, comma-separated: flower, apple, killer, bike, ground, sky. Default: " +
          FormatColorList(velmora::MapColors::Defaults()))
      ->type_name("C1,C2,C3,C4,C5,C6");
  auto* width = app.add_option("--width", options.Width,
                               "Map width in pixels N: scale (N - 1) / level width, at most 24. "
                               "Default: the scale 4.8")
                   ->type_name("N");
  auto* height = app.add_option("--height", options.Height,
                                "Map height in pixels N: scale (N - 1) / level height, at most 24. "
                                "Default: the scale 4.8")
                    ->type_name("N");
  auto* scale_opt = app.add_option("--scale", scale,
                                   "Pixels per level unit, from 0; above 24 it is 24. Default: 4.8")
                       ->type_name("S");
  auto* size = app.add_option("--size", options.Size,
                              "Fit the map within N x N pixels, keeping its aspect (a thumbnail): "
                              "--width N or --height N, whichever side of the level is longer, "
                              "at most 24 pixels per unit, so a small level's map stays smaller. "
                              "No warning at the limit. Default: none")
                  ->type_name("N");
  // The options of many inputs that scale a batch out: a list, a share, an update.
  BatchOptions batch_options;
  batch_options.Add(app, batch);

  width->excludes(height)->excludes(scale_opt)->excludes(size);
  height->excludes(scale_opt)->excludes(size);
  scale_opt->excludes(size);
  lgr->excludes(colors_opt);

  // Options are "-x" and "--name" on every system: a path such as /maps/a.lev is no option on
  // Windows either.
  app.allow_windows_style_options(false);
  velmora::WriteStandardStreamsUnchanged();
  const std::vector<std::string> args = velmora::Utf8Arguments(argc, argv);
  std::vector<const char*> arg_texts;
  for (const std::string& a : args) arg_texts.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(arg_texts.size()), arg_texts.data());
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other mistake in the options is exit code 2, its
    // message escaped as every other (it may quote an argument).
    if (e.get_exit_code() == 0) return app.exit(e);
    return BadValue(e.what());
  }

  const bool many = output_dir->count() > 0;
  if (auto message = batch_options.Check(many)) return BadValue(*message);
  if (!many) {
    if (output->count() == 0) return BadValue("--output is required: -o MAP, or -O DIR for many inputs");
    if (inputs.size() > 1)
      return BadValue("-o writes the map of one input; for " + std::to_string(inputs.size()) +
                      " inputs give -O DIR");
    if (!inputs.empty()) job.What.Level = inputs.front();
  } else {
    if (inputs.empty() && batch.FilesFrom.empty())
      return BadValue(
          "INPUT is required: the levels, replays and folders to draw, or --files-from FILE");
    if (!job.What.Replay.empty())
      return BadValue("--replay is for one input: with -O, give the replays among the inputs");
    if (job.Timings) return BadValue("--timings is for one input: with -O, --json FILE gives every input's times");
  }
  if (!many && job.What.Level.empty() && job.What.Replay.empty()) return BadValue("LEVEL is required");
  const auto named_format = velmora::MapFormatNamed(format);
  job.What.Format = ChosenFormat(job.What.Output, named_format);
  batch.Format = named_format.value_or(velmora::MapFormat::Bmp);
  if (IsStandardOutput(batch.Json) && IsStandardOutput(job.What.Output))
    return BadValue("--json - and -o - would both write to standard output: give one a file");
  if (!many && IsStandardOutput(job.What.Output) && velmora::StandardOutputIsTerminal())
    return BadValue("Standard output is a terminal, where a map file would only flood the "
                    "screen: redirect it to a file or a pipe, or give -o MAP");
  if (!colors.empty() || colors_opt->count() > 0) {
    options.Colors = ParseColorList(colors);
    if (!options.Colors) return BadValue("Invalid colors: " + colors + " (six #RRGGBB, comma-separated)");
  }
  if (scale_opt->count() > 0) {
    options.Scale = ParseScale(scale);
    if (!options.Scale) return BadValue("Invalid scale: " + scale + " (a number from 0)");
  }
  if (width->count() > 0) {
    if (auto message = CheckSize("width", options.Width); !message.empty()) return BadValue(message);
  }
  if (height->count() > 0) {
    if (auto message = CheckSize("height", options.Height); !message.empty()) return BadValue(message);
  }
  if (size->count() > 0) {
    if (auto message = CheckSize("size", options.Size); !message.empty()) return BadValue(message);
    // A thumbnail never needs more; a huge size asks for a map a file manager cannot want.
    if (max_pixels->count() == 0) options.MaxPixels = kThumbnailMaxPixels;
  }
  if (!time_limit.empty() || app.count("--time-limit") > 0) {
    options.TimeLimit = ParseTimeLimit(time_limit);
    if (!options.TimeLimit)
      return BadValue("Invalid time limit: " + time_limit + " (seconds, a number above 0)");
  }
  try {
    if (many) return RunBatch(inputs, options, batch, std::cout, std::cerr);
    if (!batch.Json.empty()) return RunRenderJobWithReport(job, batch.Json, std::cout, std::cerr);
    return RunRenderJob(job, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Only what no input causes, memory for the list of inputs among it.
    std::cerr << "velmora-render: " << TerminalText(e.what()) << '\n';
    return 1;
  }
}
