// velmora-render: draws the overview map of a level, or of a replay over its level, into a
// map file (a Windows bitmap, a PNG or an SVG document), headless.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "color_list.h"
#include "output_target.h"
#include "render_job.h"
#include "formats/map_format.h"
#include "platform/errors.h"
#include "platform/str_to_int.h"

namespace {

constexpr int kUsageError = 2;

int BadValue(const std::string& message) {
  std::cerr << message << "\nRun with --help for more information.\n";
  return kUsageError;
}

// A pixel size as the window's size fields take it (the forms StrToInt accepts), at least 1.
std::string CheckSize(const char* what, const std::string& text) {
  try {
    if (velmora::StrToInt(text) < 1) return std::string("Invalid ") + what + ": " + text + " (at least 1)";
  } catch (const velmora::Error& e) {
    return std::string("Invalid ") + what + ": " + e.what();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora::cli;
  RenderJob job;
  std::string colors, scale, format;

  CLI::App app{"Draws the overview map of an Elasto Mania or Across level, or of a replay over "
               "its level, into a map file: a 24-bit Windows bitmap, a PNG or an SVG document.",
               "velmora-render"};
  app.set_version_flag("--version", "velmora-render " VELMORA_VERSION, "Print the version and exit");
  app.add_option("LEVEL", job.Level,
                 "Level file (\"POT06\", \"@@^!@\", \"POT14\" or grid). Default: with a version 131 "
                 "--replay, the level file the replay names, found beside it")
      ->type_name("FILE");
  app.add_option("-o,--output", job.Output,
                 "Map file to write, in the format its extension names in any letter case: "
                 ".png a PNG, .svg an SVG document, .bmp or any other a 24-bit Windows bitmap; "
                 "- writes the map to standard output (required)")
      ->required()
      ->type_name("MAP");
  std::vector<std::string> format_names;
  for (const velmora::MapFormat f : velmora::AllMapFormats())
    format_names.emplace_back(velmora::FormatName(f));
  app.add_option("--format", format,
                 "The map's format whatever the output's name: bmp (a 24-bit Windows bitmap), png "
                 "(the same pixels, indexed and compressed) or svg (vector graphics of the same "
                 "map, which zoom). Default: by the output's extension; a bitmap for -")
      ->check(CLI::IsMember(format_names, CLI::ignore_case))
      ->type_name("FORMAT");
  app.add_option("--max-pixels", job.MaxPixels,
                 "Refuse a bmp or png map of more pixels than N, before drawing it (an svg map "
                 "holds no pixels and is not limited). Default: 536870912 (2^29, a bitmap of "
                 "1.5 GiB)")
      ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
      ->type_name("N");
  app.add_flag("--arrows", job.ArrowApples,
               "Draw apples as arrows that show their gravity. Default: squares");
  app.add_flag("--timings", job.Timings,
               "Print read_ms, nesting_ms, render_ms (bmp and png) and the save's time as bmp_ms, "
               "png_ms or svg_ms, one a line. Default: off");
  app.add_option("--replay", job.Replay,
                 "Replay file (version 120 or 131) whose path is drawn over its level. Default: none")
      ->type_name("REC");
  auto* lgr = app.add_option("--lgr", job.Lgr,
                             "Take the six colours from the qcolors.pcx image of an LGR file. "
                             "Default: the standard colours")
                 ->type_name("FILE");
  auto* colors_opt = app.add_option(
      "--colors", colors,
      "Six colours #RRGGBB, comma-separated: flower, apple, killer, bike, ground, sky. Default: " +
          FormatColorList(velmora::MapColors::Defaults()))
      ->type_name("C1,C2,C3,C4,C5,C6");
  auto* width = app.add_option("--width", job.Width,
                               "Map width in pixels N: scale (N - 1) / level width, at most 24. "
                               "Default: the scale 4.8")
                   ->type_name("N");
  auto* height = app.add_option("--height", job.Height,
                                "Map height in pixels N: scale (N - 1) / level height, at most 24. "
                                "Default: the scale 4.8")
                    ->type_name("N");
  auto* scale_opt = app.add_option("--scale", scale,
                                   "Pixels per level unit, from 0; above 24 it is 24. Default: 4.8")
                       ->type_name("S");
  width->excludes(height)->excludes(scale_opt);
  height->excludes(scale_opt);
  lgr->excludes(colors_opt);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other mistake in the options is exit code 2.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }

  if (job.Level.empty() && job.Replay.empty()) return BadValue("LEVEL is required");
  job.Format = ChosenFormat(job.Output, velmora::MapFormatNamed(format));
  if (IsStandardOutput(job.Output) && StandardOutputIsTerminal())
    return BadValue("Standard output is a terminal, where a map file would only flood the "
                    "screen: redirect it to a file or a pipe, or give -o MAP");
  if (!colors.empty() || colors_opt->count() > 0) {
    job.Colors = ParseColorList(colors);
    if (!job.Colors) return BadValue("Invalid colors: " + colors + " (six #RRGGBB, comma-separated)");
  }
  if (scale_opt->count() > 0) {
    double s = 0;
    const char* end = scale.data() + scale.size();
    const auto [ptr, ec] = std::from_chars(scale.data(), end, s);
    if (scale.empty() || ec != std::errc() || ptr != end || !std::isfinite(s) || s < 0)
      return BadValue("Invalid scale: " + scale + " (a number from 0)");
    job.Scale = s;
  }
  if (width->count() > 0) {
    if (auto message = CheckSize("width", job.Width); !message.empty()) return BadValue(message);
  }
  if (height->count() > 0) {
    if (auto message = CheckSize("height", job.Height); !message.empty()) return BadValue(message);
  }
  return RunRenderJob(job, std::cout, std::cerr);
}
