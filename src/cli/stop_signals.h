// Ctrl-C (SIGINT) or SIGTERM during a batch: the inputs in flight are finished and saved, no
// new one is started, and the summary and the report still say what was done. A second signal
// ends the process at once, as usual.
#pragma once

namespace velmora::cli {

// While one lives, the two signals are caught rather than ending the process.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// The signal that asked the batch to stop, or 0.
int StopSignalled();

}  // namespace velmora::cli
