/*
 * Asks the C runtime whether the descriptors behind stdout and stderr are character devices.
 */
#include <io.h>

#include <cstdio>

#include "platform/terminal.h"

namespace velmora {

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }
bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace velmora
