#include "stop_signals.h"

#include <atomic>
#include <csignal>

namespace velmora::cli {
namespace {

std::atomic<int> signalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

using Handler = void (*)(int);
Handler previous_int = SIG_DFL;
Handler previous_term = SIG_DFL;

extern "C" void OnStopSignal(int signal) {
  signalled.store(signal);
  // The next one ends the process, should the inputs in flight take too long.
  std::signal(signal, SIG_DFL);
}

// A signal the process was started to ignore (a job in the background) stays ignored.
Handler Catch(int signal) {
  const Handler previous = std::signal(signal, OnStopSignal);
  if (previous == SIG_IGN) std::signal(signal, SIG_IGN);
  return previous == SIG_ERR ? SIG_DFL : previous;
}

}  // namespace

StopSignals::StopSignals() {
  previous_int = Catch(SIGINT);
  previous_term = Catch(SIGTERM);
}

StopSignals::~StopSignals() {
  std::signal(SIGINT, previous_int);
  std::signal(SIGTERM, previous_term);
}

int StopSignalled() { return signalled.load(); }

}  // namespace velmora::cli
