// What a batch says about itself: the progress line while it runs and the summary line at the
// end.
#pragma once

#include <cstddef>
#include <string>

#include "render_input.h"

namespace velmora::cli {

struct Tally {
  std::size_t Rendered = 0;
  std::size_t NotRecognised = 0;
  std::size_t Unmatched = 0;
  std::size_t Failed = 0;
  std::size_t UpToDate = 0;  // with --update, a map there already and new enough

  void Count(Outcome outcome);
  std::size_t Done() const { return Rendered + UpToDate + NotRecognised + Unmatched + Failed; }
};

// "1 s", "2 min 05 s", "1 h 03 min": a time left, whole seconds.
std::string Duration(double seconds);

// "523/1000 files, 412.3 files/s, 1 s left": done of total after `seconds`; the rate and the
// time left once one file is done.
std::string ProgressText(std::size_t done, std::size_t total, double seconds);

// "1000 files: 995 rendered, 2 not recognised, 1 unmatched, 2 failed, 3.21 s" of `total`
// inputs; with maps up to date ("..., 995 rendered, 40 up to date, ..."), and with inputs not
// reached (the run was interrupted), how many.
std::string SummaryText(const Tally& tally, std::size_t total, double seconds);

// The outcome as the report names it: "rendered", "not recognised", "unmatched", "failed".
const char* OutcomeName(Outcome outcome);
// The report's names of an input that was not drawn at all.
inline constexpr char kUpToDate[] = "up to date";
inline constexpr char kNotReached[] = "not reached";

}  // namespace velmora::cli
