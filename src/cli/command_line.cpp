/*
 * Turns the argument list into a run ready to start, or into an exit code with the text to print.
 * ParseCommandLine declares the options on a CLI11 app, which stores plain values straight into
 * the run and leaves the others as strings in Texts. After parsing it checks which options go
 * together, then ReadOptions passes those strings through the option grammar and
 * FindLevelCandidates searches the --levels paths. The helpers return an empty optional to go on
 * or the exit to hand back, so the first problem met is the one reported.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "batch_options.h"
#include "formats/map_format.h"
#include "input_search.h"
#include "level/file_kind.h"
#include "output_target.h"
#include "platform/file_identity.h"
#include "platform/file_source.h"
#include "platform/path_text.h"
#include "platform/terminal.h"
#include "request/option_grammar.h"
#include "terminal_text.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;
using request::Option;

// The message escaped as every line for a person is: it may quote an argument.
CommandLineExit BadValue(const std::string& message) {
  // The hint is joined on after the escaping, so only the message passes through TerminalText. The
  // middle member, the text for output, stays empty.
  return {kUsageError, {}, TerminalText(message) + "\nRun with --help for more information.\n"};
}

// The texts of the options the option grammar reads, as typed.
struct Texts {
  // The parser writes into these strings, so the object must outlive the parse. Whether an option
  // was given is asked of the app by its count and not judged from an empty string here.
  std::string Colors, Scale, Width, Height, Size, MaxPixels, TimeLimit, Riders, RiderColors;
};

// The batch's own options: how many at once, the progress and summary, the report.
void AddBatchOptions(CLI::App& app, BatchSettings& batch) {
  // The help text quotes batch.Jobs as it is at this moment, so the default must be stored before
  // this function is called. The range is checked on a typed value only, not on that default.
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
}

// The value the grammar reads from the text, or its refusal as the command line's message.
template <typename T>
std::optional<CommandLineExit> Read(Option option, const std::string& text, T& into) {
  // T must be the type the grammar yields for this option: std::get throws std::bad_variant_access
  // when the value holds another one. On a refusal `into` is left untouched.
  auto read = request::ReadOption(option, text);
  if (auto* refused = std::get_if<request::OptionRefusal>(&read))
    return BadValue(request::Describe(*refused, request::Language::English));
  into = std::get<T>(std::get<request::OptionValue>(read));
  return std::nullopt;
}

// Each --levels path must be there and readable: a replay's level is not silently missed for
// every input. Their level files, searched below as the inputs are, are the candidates.
std::optional<CommandLineExit> FindLevelCandidates(RenderOptions& options) {
  for (const std::string& given : options.Levels) {
    const fs::path path = PathFromUtf8(given);
    // In the system's words, as every file that cannot be opened is.
    std::string reason;
    // From here on only `reason` tells success from failure: whatever puts text in it, be it the
    // identity, the folder or the file, ends the command line with that text.
    if (IdentityOf(path, &reason)) {
      std::error_code ec;
      if (fs::is_directory(path, ec)) {
        // Constructed only to learn whether the folder can be listed; it is never advanced. The
        // error_code form reports a denied folder through ec instead of throwing.
        const fs::directory_iterator it(path, ec);
        if (ec) reason = ec.message();
      } else {
        // The result is dropped, since opening serves only to fill `reason`. A path whose
        // is_directory query fails also comes here, because that call then returns false.
        SharedFiles().Open(path, &reason);
      }
    }
    if (!reason.empty()) return BadValue(given + ": cannot search it for --levels: " + reason);
  }
  // The given paths are searched together once each has passed the test above. Found entries that
  // carry a Problem, and files whose path is not a level's, such as replays, are passed over
  // without a message; the rest keep the search's order.
  for (const FoundInput& found : FindInputs(options.Levels).Inputs)
    if (found.Problem.empty() && KindOfPath(Utf8OfPath(found.Path)) == FileKind::Level)
      options.LevelCandidates.push_back(found.Path);
  return std::nullopt;
}

// The options read by the grammar into the run's options.
std::optional<CommandLineExit> ReadOptions(const CLI::App& app, const Texts& t,
                                           RenderOptions& options) {
  // Each name asked for must be declared in ParseCommandLine under the same spelling, because
  // CLI11 throws for an option it does not know. Renaming an option there means renaming it here
  // too.
  const auto given = [&](const char* name) { return app.count(name) > 0; };
  if (given("--colors")) {
    // Read into a local first, so options.Colors is assigned only from accepted text and keeps its
    // initial state when the option is absent.
    MapColors colors;
    if (auto bad = Read(Option::Colors, t.Colors, colors)) return bad;
    options.Colors = colors;
  }
  if (given("--riders")) {
    request::RidersDrawn riders = request::RidersDrawn::First;
    if (auto bad = Read(Option::Riders, t.Riders, riders)) return bad;
    // The grammar's two-way choice is kept as a flag: "all" gives true, "first" gives false.
    options.AllRiders = riders == request::RidersDrawn::All;
  }
  if (given("--rider-colors")) {
    if (auto bad = Read(Option::RiderColors, t.RiderColors, options.PathColors)) return bad;
  }
  // The four size options exclude one another at parsing, so at most one of the blocks below sets
  // size.By. With none given, the rule keeps its initial state.
  request::SizeRule& size = options.Size;
  if (given("--scale")) {
    size.By = request::SizeBy::Scale;
    if (auto bad = Read(Option::Scale, t.Scale, size.Scale)) return bad;
  }
  // Serves only to have the grammar check the text; the number itself is not used afterwards. With
  // --width 640 it becomes 640, while size.Pixels receives the string "640".
  std::int64_t pixels = 0;
  // The tuples carry pointers to the strings, so building the table copies no option text. The
  // four entries of a row belong together: a name paired with another row's text would check and
  // store the wrong option.
  for (const auto& [name, option, by, text] :
       {std::tuple{"--width", Option::Width, request::SizeBy::Width, &t.Width},
        std::tuple{"--height", Option::Height, request::SizeBy::Height, &t.Height},
        std::tuple{"--size", Option::Size, request::SizeBy::Size, &t.Size}}) {
    if (!given(name)) continue;
    if (auto bad = Read(option, *text, pixels)) return bad;
    size.By = by;
    size.Pixels = *text;  // read again as the window's field reads it
  }
  // An explicit limit wins over the thumbnail's: --size 256 --max-pixels 100000 keeps 100000,
  // while --size 256 alone gets kThumbnailMaxPixels. This has to follow the loop above, which sets
  // size.By.
  if (given("--max-pixels")) {
    if (auto bad = Read(Option::MaxPixels, t.MaxPixels, options.MaxPixels)) return bad;
  } else if (size.By == request::SizeBy::Size) {
    // A thumbnail never needs more; a huge size asks for a map a file manager cannot want.
    options.MaxPixels = kThumbnailMaxPixels;
  }
  if (given("--time-limit")) {
    double seconds = 0;
    if (auto bad = Read(Option::TimeLimit, t.TimeLimit, seconds)) return bad;
    options.TimeLimit = seconds;
  }
  return std::nullopt;
}

}  // namespace

// args must begin with the program's name, as argv does: CLI11 skips the first element, so an
// option placed there would be lost. Nothing is printed here; all text is returned in the
// CommandLineExit.
std::variant<ParsedRun, CommandLineExit> ParseCommandLine(const std::vector<std::string>& args,
                                                          unsigned default_jobs) {
  ParsedRun run;
  RenderJob& job = run.Job;
  RenderOptions& options = job.Options;
  BatchSettings& batch = run.Batch;
  // Stored before the options are declared, so that the help shows it as the default and a typed
  // --jobs replaces it.
  batch.Jobs = default_jobs;
  Texts t;
  std::string format;

  CLI::App app{
      "Draws the overview map of an Elasto Mania or Across level, or of a replay over "
      "its level, into a map file: a 24-bit Windows bitmap, a PNG or an SVG document; "
      "with -O, the maps of many levels, replays and folders of them into a folder.",
      "velmora-render"};
  app.set_version_flag("--version", "velmora-render " VELMORA_VERSION,
                       "Print the version and exit");
  // Any number is accepted at this point, none included, because how many are allowed depends on
  // -o or -O and is checked after the parse.
  app.add_option("INPUT", run.Inputs,
                 "With -o, one level file (\"POT06\", \"@@^!@\", \"POT14\" or grid); with a "
                 "--replay it may be left out for its level, found beside it or in --levels. "
                 "With -O, any number of level files, replays (.rec) and "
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
  // CLI11 records an exclusion on both options, so naming each pair once is enough.
  output->excludes(output_dir);
  // Built from the list of formats, so a format added there is accepted by --format without a
  // change to this check.
  std::vector<std::string> format_names;
  for (const MapFormat f : AllMapFormats()) format_names.emplace_back(FormatName(f));
  app.add_option("--format", format,
                 "The map's format whatever the output's name: bmp (a 24-bit Windows bitmap), png "
                 "(the same pixels, indexed and compressed) or svg (vector graphics of the same "
                 "map, which zoom). Default: by the output's extension; a bitmap for - and for -O")
      ->check(CLI::IsMember(format_names, CLI::ignore_case))
      ->type_name("FORMAT");
  AddBatchOptions(app, batch);
  // The options of many inputs that scale a batch out: a list, a share, an update.
  BatchOptions batch_options;
  // batch_options is used again by Check after the parse, so it must stay alive until then.
  batch_options.Add(app, batch);
  app.add_option("--levels", options.Levels,
                 "Level files and folders (searched below, as the inputs are) that a replay's "
                 "level is also looked for in, after the level files beside the replay; may be "
                 "given more than once. A version 131 replay takes the file of the name it "
                 "holds, else the first that has its identifier; a version 120 replay the "
                 "first that has its identifier. Default: the replay's folder alone")
      ->allow_extra_args(false)
      ->type_name("FILE|DIR");
  app.add_option("--max-pixels", t.MaxPixels,
                 "Refuse a bmp or png map of more pixels than N (decimal, from 1 to "
                 "9223372036854775807), before drawing it (an svg map holds no pixels and is "
                 "not limited). Default: 536870912 (2^29, a bitmap of 1.5 GiB); with --size, "
                 "16777216 (2^24, 4096 x 4096)")
      ->type_name("N");
  app.add_option("--time-limit", t.TimeLimit,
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
  app.add_option(
         "--replay", job.What.Replay,
         "Replay file (version 120 or 131) whose path is drawn over its level. Default: none")
      ->type_name("REC");
  auto* lgr = app.add_option("--lgr", options.Lgr,
                             "Take the six colours from the qcolors.pcx image of an LGR file. "
                             "Default: the standard colours")
                  ->type_name("FILE");
  // The default in the help is formatted from MapColors::Defaults(), so the two cannot drift
  // apart.
  auto* colors_opt = app.add_option("--colors", t.Colors,
                                    "Six colours #RRGGBB, comma-separated: flower, apple, killer, "
                                    "bike, ground, sky. Default: " +
                                        request::FormatColorList(MapColors::Defaults()))
                         ->type_name("C1,C2,C3,C4,C5,C6");
  app.add_option("--riders", t.Riders,
                 "Which riders of a two-rider replay are drawn: first, or all (rider 2's path "
                 "after rider 1's, in its own colour). Default: first")
      ->type_name("first|all");
  app.add_option("--rider-colors", t.RiderColors,
                 "The riders' path colours #RRGGBB: rider 1's, then optionally rider 2's. "
                 "Default: colour 1 (the flower's) and #FFC800")
      ->type_name("C1[,C2]");
  auto* width = app.add_option("--width", t.Width,
                               "Map width in pixels N (1 to 2147483647): scale (N - 1) / level "
                               "width, at most 24. Default: the scale 4.8")
                    ->type_name("N");
  auto* height = app.add_option("--height", t.Height,
                                "Map height in pixels N (1 to 2147483647): scale (N - 1) / level "
                                "height, at most 24. Default: the scale 4.8")
                     ->type_name("N");
  auto* scale_opt = app.add_option("--scale", t.Scale,
                                   "Pixels per level unit, from 0; above 24 it is 24. Default: 4.8")
                        ->type_name("S");
  auto* size = app.add_option("--size", t.Size,
                              "Fit the map within N x N pixels (1 to 2147483647), keeping its "
                              "aspect (a thumbnail): --width N or --height N, whichever side of "
                              "the level is longer, at most 24 pixels per unit, so a small "
                              "level's map stays smaller. No warning at the limit. Default: none")
                   ->type_name("N");
  // Every pair of the four size options is covered: three here, two for height and one for scale.
  // A further size option would have to be excluded by each of them.
  width->excludes(height)->excludes(scale_opt)->excludes(size);
  height->excludes(scale_opt)->excludes(size);
  scale_opt->excludes(size);
  // Both options supply all six colours, so giving the two together is refused rather than settled
  // by order.
  lgr->excludes(colors_opt);

  // Options are "-x" and "--name" on every system: a path such as /maps/a.lev is no option on
  // Windows either.
  app.allow_windows_style_options(false);
  // The pointers refer to the strings in args, which stay unchanged for the whole parse.
  std::vector<const char*> arg_texts;
  for (const std::string& a : args) arg_texts.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(arg_texts.size()), arg_texts.data());
  } catch (const CLI::ParseError& e) {
    // Help and version end well; every other mistake in the options is exit code 2.
    if (e.get_exit_code() != 0) return BadValue(e.what());
    std::ostringstream out, err;
    // Here exit only writes the help or version text to the streams it is given; it does not end
    // the process, so the text can be returned to the caller.
    app.exit(e, out, err);
    return CommandLineExit{0, out.str(), err.str()};
  }

  // -O alone decides this, not the number of inputs: a single file with -O is still a batch, and
  // several files without it are refused below.
  run.Many = output_dir->count() > 0;
  if (auto message = batch_options.Check(run.Many)) return BadValue(*message);
  if (!run.Many) {
    if (output->count() == 0)
      return BadValue("--output is required: -o MAP, or -O DIR for many inputs");
    if (run.Inputs.size() > 1)
      return BadValue("-o writes the map of one input; for " + std::to_string(run.Inputs.size()) +
                      " inputs give -O DIR");
    // With no INPUT the level stays empty, which is accepted further down if --replay names a
    // file.
    if (!run.Inputs.empty()) job.What.Level = run.Inputs.front();
  } else {
    // The list of --files-from can supply the inputs, so an empty command line is refused only
    // without it. The list itself is not read here.
    if (run.Inputs.empty() && batch.FilesFrom.empty())
      return BadValue(
          "INPUT is required: the levels, replays and folders to draw, or --files-from FILE");
    if (!job.What.Replay.empty())
      return BadValue("--replay is for one input: with -O, give the replays among the inputs");
    if (job.Timings)
      return BadValue("--timings is for one input: with -O, --json FILE gives every input's times");
  }
  // A single run needs a level, a replay or both. A batch has had its own test for inputs above.
  if (!run.Many && job.What.Level.empty() && job.What.Replay.empty())
    return BadValue("LEVEL is required");
  const auto named_format = MapFormatNamed(format);
  job.What.Format = ChosenFormat(job.What.Output, named_format);
  // A batch has no output name whose extension could choose the format, so without --format it
  // falls back to Bmp.
  batch.Format = named_format.value_or(MapFormat::Bmp);
  if (IsStandardOutput(batch.Json) && IsStandardOutput(job.What.Output))
    return BadValue("--json - and -o - would both write to standard output: give one a file");
  if (!run.Many && IsStandardOutput(job.What.Output) && StandardOutputIsTerminal())
    return BadValue(
        "Standard output is a terminal, where a map file would only flood the "
        "screen: redirect it to a file or a pipe, or give -o MAP");
  // Reading the values comes after the checks on combinations, so a misplaced option is reported
  // before a malformed value. The search for levels is last because it goes to the disk, which a
  // command line that is refused earlier never needs.
  if (auto bad = ReadOptions(app, t, options)) return *bad;
  if (auto bad = FindLevelCandidates(options)) return *bad;
  // job, options and batch are references into run, so everything set through them is returned
  // with it.
  return run;
}

}  // namespace velmora::cli
