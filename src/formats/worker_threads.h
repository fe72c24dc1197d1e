// Running one piece of work on several threads at once, the calling thread among them.
#pragma once

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora::png {

// Calls work(k) for k = 0 .. n-1, each on its own thread (0 on the caller's), and returns when
// all have returned; then rethrows the first failure. The work takes its items from a shared
// counter, so a thread that the system cannot start leaves its share to the others.
template <typename Work>
void RunOnThreads(unsigned n, Work&& work) {
  std::vector<std::exception_ptr> failures(n);
  auto run = [&](unsigned k) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(n);
  for (unsigned k = 1; k < n; ++k) {
    try {
      pool.emplace_back(run, k);
    } catch (const std::system_error&) {
      break;
    }
  }
  run(0);
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace velmora::png
