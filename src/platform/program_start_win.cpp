#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "platform/path_text.h"
#include "platform/program_start.h"

namespace velmora {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  // Should the system not split its own command line, the narrow arguments are better than none.
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(count));
  // Utf8OfPath is the one wide-to-UTF-8 conversion, which never throws.
  for (int i = 0; i < count; ++i) args.push_back(Utf8OfPath(std::filesystem::path(wide.get()[i])));
  return args;
}

void WriteStandardStreamsUnchanged() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace velmora
