// Runs a program of the build as a process and collects its exit code and its two output
// streams, for the tests of the command-line tools.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace velmora {

struct ProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Quoted(const std::string& arg) {
#if defined(_WIN32)
  // As the C runtime splits a command line: backslashes are plain unless a quote follows them,
  // so those before a quote (and before the closing one) are doubled.
  std::string q = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    q.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    q += c;
  }
  q.append(2 * backslashes, '\\');
  return q + "\"";
#else
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
#endif
}

// `scratch` holds the captured streams. stdout_to: where standard output goes instead, as the
// shell's redirection ("> file", ">> file"); Out is then empty.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& scratch,
                                const std::string& stdout_to = {}) {
  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  std::filesystem::remove(out);
  std::string command = Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += (stdout_to.empty() ? " >" + Quoted(out.string()) : " " + stdout_to) + " 2>" +
             Quoted(err.string());
#if defined(_WIN32)
  // cmd /c takes off the first and the last quote of a line that starts with one: the outer pair
  // keeps every argument's own.
  command = "\"" + command + "\"";
#endif
  const int status = std::system(command.c_str());
  ProcessResult r;
#if defined(_WIN32)
  r.ExitCode = status;
#else
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  r.Out = ReadWholeFile(out);
  r.Err = ReadWholeFile(err);
  return r;
}

}  // namespace velmora
