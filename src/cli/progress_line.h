// The one line of progress a batch keeps on a terminal: rewritten in place, and cleared before
// anything else is written there and at the end.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace velmora::cli {

class ProgressLine {
 public:
  // shown: false draws nothing at all.
  ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}

  // Rewrites the line with the text, at most ten times a second.
  void Show(const std::string& text);
  // Removes the line, so that the next output starts on a clean one.
  void Clear();

 private:
  std::ostream& err_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace velmora::cli
