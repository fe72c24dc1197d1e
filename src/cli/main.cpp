// velmora-render: draws the overview map of a level, or of a replay over its level, into a
// map file (a Windows bitmap, a PNG or an SVG document), headless; or the maps of many levels
// and replays into a folder.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "platform/program_start.h"
#include "platform/usable_cpus.h"
#include "render_job.h"
#include "stop_signals.h"
#include "terminal_text.h"

int main(int argc, char** argv) {
  using namespace velmora::cli;
  velmora::WriteStandardStreamsUnchanged();
  auto parsed = ParseCommandLine(velmora::Utf8Arguments(argc, argv), velmora::UsableCpus());
  if (auto* exit = std::get_if<CommandLineExit>(&parsed)) {
    std::cout << exit->Out;
    std::cerr << exit->Err;
    return exit->Code;
  }
  ParsedRun& run = std::get<ParsedRun>(parsed);
  try {
    if (run.Many) return RunBatch(run.Inputs, run.Job.Options, run.Batch, std::cout, std::cerr);
    // One map has nothing in flight to finish: a signal removes its temporary file and ends it.
    const StopSignals signals(StopSignals::First::EndsAtOnce);
    if (!run.Batch.Json.empty())
      return RunRenderJobWithReport(run.Job, run.Batch.Json, std::cout, std::cerr);
    return RunRenderJob(run.Job, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Only what no input causes, memory for the list of inputs among it.
    std::cerr << "velmora-render: " << TerminalText(e.what()) << '\n';
    return 1;
  }
}
