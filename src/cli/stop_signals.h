// Ctrl-C (SIGINT), SIGTERM or SIGHUP. During a batch the first one stops it well: the inputs in
// flight are finished and saved, no new one is started, and the summary and the report still
// say what was done. A second one, or the first during a single run, ends the process at once.
// However the process ends, no temporary file of its saves is left.
#pragma once

namespace velmora::cli {

// While one lives, the signals are caught rather than ending the process.
class StopSignals {
 public:
  enum class First { StopsTheBatch, EndsAtOnce };
  explicit StopSignals(First first = First::StopsTheBatch);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The signal that asked the batch to stop, or 0.
int StopSignalled();

}  // namespace velmora::cli
