#include "stop_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

#include "platform/temporary_files.h"

namespace velmora::cli {
namespace {

std::atomic<int> signalled{0};
std::atomic<bool> ends_at_once{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read and set from a signal handler");

#if defined(SIGHUP)
constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};
#else
constexpr int kCaught[] = {SIGINT, SIGTERM};  // Windows has no SIGHUP
#endif

using Handler = void (*)(int);
Handler previous[std::size(kCaught)];

extern "C" void OnStopSignal(int signal) {
  // Windows puts the default back before it calls a handler: the next one must come here too.
  std::signal(signal, OnStopSignal);
  if (signalled.exchange(signal) == 0 && !ends_at_once.load()) return;
  RemoveTemporaryFiles();
  // Ended by the signal itself, as a caller expects: a shell's loop stops at an interrupted
  // program that says so. The signal is held during its handler, and ends the process as the
  // handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A signal the process was started to ignore (a job in the background, nohup) stays ignored.
Handler Catch(int signal) {
  const Handler before = std::signal(signal, OnStopSignal);
  if (before == SIG_IGN) std::signal(signal, SIG_IGN);
  return before == SIG_ERR ? SIG_DFL : before;
}

}  // namespace

StopSignals::StopSignals(First first) {
  ends_at_once.store(first == First::EndsAtOnce);
  for (std::size_t i = 0; i < std::size(kCaught); ++i) previous[i] = Catch(kCaught[i]);
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kCaught); ++i) std::signal(kCaught[i], previous[i]);
}

int StopSignalled() { return signalled.load(); }

}  // namespace velmora::cli
