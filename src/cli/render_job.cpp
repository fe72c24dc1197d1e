/*
 * Draws one input and turns the result into printed lines and an exit code. Both entry points draw
 * with a Worker of their own and pass the result to ReportSingleRun, which prints it and gives the
 * code. The variant with a JSON report also checks, before and after the drawing, that the report
 * would not land on an input or on the map. It saves the report last, so a drawing that failed is
 * reported too.
 */
#include "render_job.h"

#include <chrono>
#include <optional>

#include "batch_tally.h"
#include "formats/map_format.h"
#include "json_report.h"
#include "output_target.h"
#include "platform/errors.h"
#include "platform/path_text.h"
#include "platform/save_file.h"
#include "report_target.h"
#include "request/describe_error.h"
#include "terminal_text.h"

namespace velmora::cli {

int RunRenderJob(const RenderJob& job, std::ostream& out, std::ostream& err) {
  Worker worker;
  return ReportSingleRun(job, RenderInput(job.What, job.Options, worker), out, err);
}

int RunRenderJobWithReport(const RenderJob& job, const std::string& json, std::ostream& out,
                           std::ostream& err) {
  const ReportTarget target(json);
  // Gives the message to print when the report's place is already taken, or nothing when it is
  // free. The level is a parameter because the one in the job may be empty until the drawing has
  // found it.
  const auto clash = [&](const std::string& level) -> std::optional<std::string> {
    if (auto message = OutputIsAnInput(json, {{"level", PathFromUtf8(level)},
                                              {"replay", PathFromUtf8(job.What.Replay)},
                                              {"LGR", PathFromUtf8(job.Options.Lgr)}}))
      return message;
    // The map, there already or not yet.
    if (!IsStandardOutput(job.What.Output) && target.IsAt(PathFromUtf8(job.What.Output)))
      return (target.IsStandardOutput() ? "Standard output, the report," : "The report " + json) +
             " is the map " + job.What.Output + ": both would be written there; nothing written";
    return std::nullopt;
  };
  if (auto message = clash(job.What.Level)) {
    err << TerminalText(*message) << '\n';
    return 2;
  }
  // The total in the report runs from here to the call of Finish, so it includes the lines printed
  // in between.
  const auto start = std::chrono::steady_clock::now();
  Worker worker;
  const InputResult result = RenderInput(job.What, job.Options, worker);
  // With the report on standard output, the line about the map goes with the messages.
  int code = ReportSingleRun(job, result, target.IsStandardOutput() ? err : out, err);
  // The level a replay found beside it is known only now.
  if (auto message = clash(result.Level)) {
    err << TerminalText(*message) << '\n';
    // If the drawing succeeded, its map is written and its line printed by now: only the report is
    // held back, and 2 replaces the 0.
    return 2;
  }
  try {
    target.Save([&](ByteSink& sink) {
      JsonReport report(sink);
      report.Add(0, job.What.Level.empty() ? job.What.Replay : job.What.Level, job.What.Output,
                 result);
      Tally tally;
      tally.Count(result.Result);
      report.Finish(
          tally, 1,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
  } catch (const Error& e) {
    // The report names itself first, as a map that cannot be written does.
    err << TerminalText(json + ": " + request::DescribeError(e, request::Language::English))
        << '\n';
    // A code of 1 or 2 from the drawing stays, so a failed report does not hide that the options
    // were wrong.
    if (code == 0) code = 1;
  }
  return code;
}

int ReportSingleRun(const RenderJob& job, const InputResult& result, std::ostream& out,
                    std::ostream& err) {
  for (const std::string& warning : result.Warnings) err << TerminalText(warning) << '\n';
  if (result.Result != Outcome::Rendered) {
    err << TerminalText(result.Message) << '\n';
    return result.BadUsage ? 2 : 1;
  }
  // With the map on standard output, the report goes with the messages.
  std::ostream& report = WritesIntoStandardOutput(job.What.Output) ? err : out;
  // A Width of 800 and a Height of 600 end the line as 800×600.
  report << result.Layout << " \"" << TerminalText(result.Title) << "\" " << result.Width
         << "\u00D7" << result.Height << '\n';
  if (job.Timings) {
    report << "read_ms " << result.ReadMs << '\n' << "nesting_ms " << result.NestingMs << '\n';
    // A reader of these lines cannot count on render_ms, and the name of the line after it changes
    // with the format.
    if (EncodesBitmap(job.What.Format)) report << "render_ms " << result.RenderMs << '\n';
    report << FormatName(job.What.Format) << "_ms " << result.WriteMs << '\n';
  }
  return 0;
}

}  // namespace velmora::cli
