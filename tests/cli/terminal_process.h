// Runs a program of the build with a pseudo-terminal as its standard input, output and error,
// as a user at a terminal would, and collects what it wrote there.
#pragma once

#if !defined(_WIN32)
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

struct TerminalResult {
  int ExitCode = -1;   // 128 + the signal for a process that a signal ended
  std::string Screen;  // every byte written to the terminal, "\n" as the terminal sends "\r\n"
};

// while_running: called with the child's id once it has started, before its output is read to
// the end (to signal it, say).
inline TerminalResult RunOnTerminal(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const std::function<void(pid_t)>& while_running = {}) {
  TerminalResult r;
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return r;
  if (child == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (while_running) while_running(child);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n > 0) {
      r.Screen.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child and everything it started have closed the terminal
    }
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  r.ExitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
               : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                     : -1;
  return r;
}

}  // namespace velmora
#endif
