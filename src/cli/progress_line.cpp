#include "progress_line.h"

#include "platform/terminal.h"

namespace velmora::cli {

bool StandardErrorIsTerminal() { return IsTerminal(2); }

void ProgressLine::Show(const std::string& text) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  // Back to the start of the line, the text, and the rest of the line erased.
  err_ << '\r' << text << "\033[K" << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  err_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace velmora::cli
