// velmora-render's command line: the arguments read into a run (one input, or a batch), or the
// message and exit code that end it first. main() only wires what this gives to the run, so the
// rules are tested here without starting a process.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "batch_run.h"
#include "render_job.h"

namespace velmora::cli {

inline constexpr int kUsageError = 2;

struct ParsedRun {
  bool Many = false;  // -O: a batch of `Inputs` with `Batch`; else the one `Job`
  RenderJob Job;
  std::vector<std::string> Inputs;
  BatchSettings Batch;
};

// What ends the run before any input is read: help or version (code 0, text for standard
// output), or a mistake in the options (code 2, the message for standard error).
struct CommandLineExit {
  int Code = kUsageError;
  std::string Out;
  std::string Err;
};

// args: the program's arguments as UTF-8, its name first. default_jobs: -j's default.
std::variant<ParsedRun, CommandLineExit> ParseCommandLine(const std::vector<std::string>& args,
                                                          unsigned default_jobs);

}  // namespace velmora::cli
