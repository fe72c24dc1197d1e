// The report of a run as JSON: one entry per input, in the order of the inputs, then the
// summary. The entries are written as they come in, each as soon as those before it are, so a
// report of 100,000 inputs is never held whole in memory.
//   {"inputs":[
//   {"path":..., "output":..., "outcome":"rendered", ...},
//   {"path":..., "outcome":"not reached", ...},
//   ...
//   ],"summary":{"files":..., "rendered":..., ...}}
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "batch_tally.h"
#include "platform/byte_sink.h"
#include "render_input.h"

namespace velmora::cli {

class JsonReport {
 public:
  explicit JsonReport(ByteSink& sink);

  // The entry of input `index` (counted from 0), whose map is `output`: named only when it
  // was written.
  void Add(std::size_t index, const std::string& input, const std::string& output,
           const InputResult& result);
  // An input whose map was there already and at least as new as what it is drawn from.
  void AddUpToDate(std::size_t index, const std::string& input, const std::string& output);
  // An input the run never reached (it was interrupted).
  void AddNotReached(std::size_t index, const std::string& input);

  // The entries still waiting for one before them that never came, then the summary.
  void Finish(const Tally& tally, std::size_t total, double seconds);

 private:
  void Queue(std::size_t index, std::string entry);
  void Put(const std::string& entry);

  ByteSink& sink_;
  std::size_t next_ = 0;  // the index whose entry is written next
  std::size_t written_ = 0;
  std::map<std::size_t, std::string> waiting_;
};

}  // namespace velmora::cli
