/*
 * Asks isatty about the process's standard descriptors; an error counts as no.
 */
#include <unistd.h>

#include "platform/terminal.h"

namespace velmora {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace velmora
