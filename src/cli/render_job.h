// One run of the command-line renderer over a single input: the map written to the output
// given, and one line about it (with --timings, the steps' times), as the window would draw it.
#pragma once

#include <ostream>
#include <string>

#include "render_input.h"

namespace velmora::cli {

struct RenderJob {
  Input What;  // Level may be empty with a version 131 replay
  RenderOptions Options;
  bool Timings = false;
};

// Prints the warnings and the failure of the input to err, and for a map written, its line
// to out (to err when the map goes to standard output). Exit codes: 0 written, 1 the input could
// not be read or drawn (nothing written), 2 an option combination the input does not allow.
int RunRenderJob(const RenderJob& job, std::ostream& out, std::ostream& err);

// The same, and a report of the one input as JSON at `json` (JsonReport), replaced once
// complete; a report that cannot be written makes the exit code 1, one that would overwrite an
// input 2 (nothing is drawn when that is known before).
int RunRenderJobWithReport(const RenderJob& job, const std::string& json, std::ostream& out,
                           std::ostream& err);

// The same for a result already had.
int ReportSingleRun(const RenderJob& job, const InputResult& result, std::ostream& out,
                    std::ostream& err);

}  // namespace velmora::cli
