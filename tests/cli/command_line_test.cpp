// velmora-render's command line read without starting a process: arguments to the run they
// make, or to the message and exit code that end it. And the same causes through the process
// and through the request layer's describer give the same words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "examples/bundled_examples.h"
#include "process.h"
#include "request/describe.h"
#include "request/map_request.h"
#include "request/option_grammar.h"
#include "test_files.h"

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// The arguments are taken by value, so putting the program name in front as argument zero leaves
// the caller's table untouched. The 4 handed on is the number of jobs a batch gets when no -j is
// given, which a later test checks.
std::variant<ParsedRun, CommandLineExit> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "velmora-render");
  return ParseCommandLine(args, 4);
}

// Ends the refusals that come from reading the command line. Refusals that come from drawing or
// saving a map end with a plain line feed instead, as the last test shows.
constexpr const char* kMore = "\nRun with --help for more information.\n";

// Nothing is ever created at the path "nowhere", so the --levels row gets the system's own "No
// such file or directory" in its message.
TEST(CommandLine, MistakesAreRefusedWithTheirMessageAndCodeTwo) {
  TempDir dir;
  const std::string missing = (dir.path() / "nowhere").string();
  // Some numbers are chosen to catch wrapping. 18446744073709551617 is 2^64 + 1, which cut to 64
  // bits would be 1, and 99999999999 cut to 32 bits would be 1215752191. Both results lie inside
  // the allowed ranges, so only a real overflow check refuses them.
  const struct {
    std::vector<std::string> Args;
    std::string Err;  // exactly; empty: only that the code is 2 and there is a message
  } cases[] = {
      {{"a.lev", "-o", "m.bmp", "--max-pixels", "18446744073709551617"},
       std::string(
           "Invalid max-pixels: 18446744073709551617 is out of range (1 to 9223372036854775807)") +
           kMore},
      {{"a.lev", "-o", "m.bmp", "--max-pixels", "0x10"},
       std::string("Invalid max-pixels: 0x10 is not a decimal number (1 to 9223372036854775807)") +
           kMore},
      {{"a.lev", "-o", "m.bmp", "--max-pixels", "0"},
       std::string("Invalid max-pixels: 0 is out of range (1 to 9223372036854775807)") + kMore},
      {{"a.lev", "-o", "m.bmp", "--width", "99999999999"},
       std::string("Invalid width: 99999999999 is out of range (1 to 2147483647)") + kMore},
      {{"a.lev", "-o", "m.bmp", "--size", "0"},
       std::string("Invalid size: 0 (at least 1)") + kMore},
      {{"a.lev", "-o", "m.bmp", "--height", "1x"},
       std::string("Invalid height: '1x' is not a valid integer value") + kMore},
      {{"a.lev", "-o", "m.bmp", "--scale", "1,5"},
       std::string("Invalid scale: 1,5 (a number from 0)") + kMore},
      {{"a.lev", "-o", "m.bmp", "--time-limit", "-1"},
       std::string("Invalid time limit: -1 (seconds, a number above 0)") + kMore},
      {{"a.lev", "-o", "m.bmp", "--colors", ""},
       std::string("Invalid colors:  (six #RRGGBB, comma-separated)") + kMore},
      {{"a.lev"}, std::string("--output is required: -o MAP, or -O DIR for many inputs") + kMore},
      {{"a.lev", "b.lev", "-o", "m.bmp"},
       std::string("-o writes the map of one input; for 2 inputs give -O DIR") + kMore},
      {{"-o", "m.bmp"}, std::string("LEVEL is required") + kMore},
      {{"-O", "out"},
       std::string(
           "INPUT is required: the levels, replays and folders to draw, or --files-from FILE") +
           kMore},
      {{"a.lev", "-o", "-", "--json", "-"},
       std::string("--json - and -o - would both write to standard output: give one a file") +
           kMore},
      {{"a.lev", "-O", "out", "--shard", "3/3"}, ""},
      {{"a.lev", "-O", "out", "--shard", "1/0"}, ""},
      {{"a.lev", "-O", "out", "--null"}, ""},
      {{"a.lev", "-o", "m.bmp", "--update"}, ""},
      {{"a.lev", "-O", "out", "--replay", "r.rec"},
       std::string("--replay is for one input: with -O, give the replays among the inputs") +
           kMore},
      {{"--replay", "r.rec", "-o", "m.bmp", "--levels", missing},
       missing + ": cannot search it for --levels: No such file or directory" + kMore},
      {{"a.lev", "-o", "m.bmp", "--width", "5", "--size", "5"}, ""},
      {{"a.lev", "-o", "m.bmp", "-O", "out"}, ""},
      {{"a.lev", "-O", "out", "-j", "0"}, ""},
      {{"a.lev", "-o", "m.bmp", "--format", "gif"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const auto parsed = Parse(c.Args);
    // Must hold before std::get below, which throws on the other alternative. A failure here ends
    // the whole test, so the rows after it are not run.
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed));
    const CommandLineExit& exit = std::get<CommandLineExit>(parsed);
    EXPECT_EQ(exit.Code, 2);
    // A refusal writes to standard error only, so output piped to another program stays free of
    // messages.
    EXPECT_EQ(exit.Out, "");
    if (c.Err.empty()) {
      EXPECT_FALSE(exit.Err.empty());
    } else {
      EXPECT_EQ(exit.Err, c.Err);
    }
  }
}

TEST(CommandLine, TheOptionsGiveTheRunTheyDescribe) {
  TempDir dir;
  // The tree tries the search: an upper-case extension one folder down, a second level extension,
  // and a text file that must be left out. The single file lies outside the folder and is named by
  // itself.
  const fs::path levels = dir.path() / "levels";
  fs::create_directories(levels / "deep");
  dir.Write("levels/deep/b.LEV", "x");
  dir.Write("levels/a.leb", "x");
  dir.Write("levels/notes.txt", "x");
  const fs::path single = dir.Write("one.vel", "x");

  // No --format is given, so Png has to come from the output name, with its extension in capitals.
  // The replay r.rec is not created here: reading the command line does not need it to exist.
  auto parsed = Parse({"--replay", "r.rec", "-o", "m.PNG", "--size", "$40", "--levels",
                       levels.string(), "--levels", single.string(), "--time-limit", "0.8"});
  // The streamed std::get is evaluated only when the assertion fails, and then the variant does
  // hold the exit.
  ASSERT_TRUE(std::holds_alternative<ParsedRun>(parsed)) << std::get<CommandLineExit>(parsed).Err;
  const ParsedRun& run = std::get<ParsedRun>(parsed);
  EXPECT_FALSE(run.Many);
  EXPECT_EQ(run.Job.What.Replay, "r.rec");
  EXPECT_EQ(run.Job.What.Format, MapFormat::Png);
  const RenderOptions& o = run.Job.Options;
  EXPECT_EQ(o.Size.By, request::SizeBy::Size);
  EXPECT_EQ(o.Size.Pixels, "$40");  // read again as the window's field reads it
  // No --max-pixels was given, so this is the limit filled in by the parser.
  EXPECT_EQ(o.MaxPixels, kThumbnailMaxPixels);
  EXPECT_EQ(o.TimeLimit, 0.8);
  // Levels keeps the arguments as they were typed, in order; LevelCandidates is what the search
  // made of them, with the folder replaced by the level files below it.
  EXPECT_EQ(o.Levels, (std::vector<std::string>{levels.string(), single.string()}));
  // Searched below as the inputs are: in name order, depth first, only level files.
  EXPECT_EQ(o.LevelCandidates,
            (std::vector<fs::path>{levels / "a.leb", levels / "deep" / "b.LEV", single}));

  // Assigning to parsed replaces the value that run and o refer to, so every check on the first
  // command line has to stand above this point.
  parsed =
      Parse({"pack", "-O", "out", "--max-pixels", "9223372036854775807", "--scale", "2.5",
             "--colors", "#000001,#000002,#000003,#000004,#000005,#000006", "--format", "svg"});
  ASSERT_TRUE(std::holds_alternative<ParsedRun>(parsed)) << std::get<CommandLineExit>(parsed).Err;
  const ParsedRun& batch = std::get<ParsedRun>(parsed);
  EXPECT_TRUE(batch.Many);
  EXPECT_EQ(batch.Batch.Format, MapFormat::Svg);
  // There is no -j, so this is the 4 that Parse passes in.
  EXPECT_EQ(batch.Batch.Jobs, 4u);
  // The top of the accepted range is itself accepted; the range in the refusals above ends at the
  // same number.
  EXPECT_EQ(batch.Job.Options.MaxPixels, INT64_MAX);
  EXPECT_EQ(batch.Job.Options.Size.By, request::SizeBy::Scale);
  EXPECT_EQ(batch.Job.Options.Size.Scale, 2.5);
  ASSERT_TRUE(batch.Job.Options.Colors);
  EXPECT_EQ(request::FormatColorList(*batch.Job.Options.Colors),
            "#000001,#000002,#000003,#000004,#000005,#000006");

  // Help ends the run through the same type as a refusal, but with code 0 and its text in Out
  // instead of Err.
  const auto help = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<CommandLineExit>(help));
  EXPECT_EQ(std::get<CommandLineExit>(help).Code, 0);
  EXPECT_NE(std::get<CommandLineExit>(help).Out.find("--levels"), std::string::npos);
}

// The command line and the page's way (the request layer, described in English) say the same
// words for the same cause.
TEST(CommandLine, ItsMessagesAreTheRequestLayersDescriptions) {
  TempDir dir;
  const std::string nested =
      dir.Write("nested.lev", samples::Pot14Bytes(samples::NestedExample())).string();
  const std::string noise = dir.Write("noise.lev", "not a level").string();
  const std::string ride =
      dir.Write("ride.rec", samples::ReplayBytes(samples::Ride131Replay())).string();
  const std::string across =
      dir.Write("a120.rec", samples::ReplayBytes(samples::Across120Replay())).string();
  const std::string map = (dir.path() / "map.bmp").string();
  // Captured streams go to a folder of their own, apart from the inputs.
  TempDir scratch;
  request::Worker worker(1);
  // Each row states one cause twice, as arguments for the process and as a request for the
  // library. The two must be changed together: the budget row, for example, has 99 in both.
  const struct {
    const char* Label;
    std::vector<std::string> Args;
    request::MapRequest Request;
    int Exit;
  } cases[] = {
      {"not a level",
       {noise},
       [&] {
         request::MapRequest r;
         r.Level = noise;
         return r;
       }(),
       1},
      {"a replay as the level",
       {ride},
       [&] {
         request::MapRequest r;
         r.Level = ride;
         return r;
       }(),
       2},
      {"no level beside",
       {"--replay", across},
       [&] {
         request::MapRequest r;
         r.Replay = across;
         return r;
       }(),
       1},
      {"over the budget",
       {nested, "--max-pixels", "99"},
       [&] {
         request::MapRequest r;
         r.Level = nested;
         r.MaxPixels = 99;
         return r;
       }(),
       1},
      {"onto its input",
       {nested, "-o", nested},
       [&] {
         request::MapRequest r;
         r.Level = nested;
         r.Output = nested;
         return r;
       }(),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    std::vector<std::string> args = c.Args;
    // The program demands an output, so rows without one get a map path here. The row that writes
    // onto its input brings its own -o and must keep it.
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      args.insert(args.end(), {"-o", map});
    const ProcessResult r = RunProcess(VELMORA_RENDER_BIN, args, scratch.path());
    EXPECT_EQ(r.ExitCode, c.Exit);
    const request::DrawnInput drawn = request::DrawInput(c.Request, worker);
    ASSERT_TRUE(drawn.Refused);
    // Only a line feed is added to the description, without the hint about --help, even in the
    // rows that exit with 2.
    EXPECT_EQ(r.Err, request::Describe(*drawn.Refused, request::Language::English) + "\n");
  }
  // A map that cannot be written: its message begins with the file, as every other one does.
  const std::string unwritable = (dir.path() / "no" / "such" / "map.bmp").string();
  const ProcessResult failed =
      RunProcess(VELMORA_RENDER_BIN, {nested, "-o", unwritable}, scratch.path());
  EXPECT_EQ(failed.ExitCode, 1);
  // The request names no output. The level is drawn first, and the refusal appears in saved only
  // once SaveMap tries the path whose folders do not exist.
  request::MapRequest save;
  save.Level = nested;
  request::DrawnInput saved = request::DrawInput(save, worker);
  request::SaveMap(saved, worker, MapTarget::File(unwritable));
  ASSERT_TRUE(saved.Refused);
  EXPECT_EQ(failed.Err, request::Describe(*saved.Refused, request::Language::English) + "\n");
  // Finding the text at position 0 makes this a check of the beginning only; the system's reason
  // after it is not spelled out here.
  EXPECT_EQ(failed.Err.rfind(unwritable + ": Cannot create file \"" + unwritable + "\"", 0), 0u)
      << failed.Err;
  // An option's refusal, from the grammar the page reads its fields with.
  const ProcessResult r =
      RunProcess(VELMORA_RENDER_BIN, {nested, "-o", map, "--width", "99999999999"}, scratch.path());
  // The width is refused while the command line is read, so here the hint does follow the
  // description. std::get throws if the grammar accepts the value.
  const auto refused = request::ReadOption(request::Option::Width, "99999999999");
  EXPECT_EQ(r.Err, request::Describe(std::get<request::OptionRefusal>(refused),
                                     request::Language::English) +
                       kMore);
}

}  // namespace
}  // namespace velmora::cli
