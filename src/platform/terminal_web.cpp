#include "platform/terminal.h"

#include <emscripten.h>

// emscripten's isatty says yes for every standard stream, redirected or not: under Node the
// answer is Node's, for the process's own descriptors; a page has no terminal.
// JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(int, velmora_node_isatty, (int fd), {
  if (typeof process === "undefined" || !process.versions || !process.versions.node) return 0;
  return require("tty").isatty(fd) ? 1 : 0;
});
// clang-format on

namespace velmora {

bool StandardOutputIsTerminal() { return velmora_node_isatty(1) != 0; }
bool StandardErrorIsTerminal() { return velmora_node_isatty(2) != 0; }

}  // namespace velmora
