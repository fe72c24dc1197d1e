// Whether standard output, or standard error, is a terminal (a console on Windows): a map is
// not written onto one, and a progress line is shown only there.
#pragma once

namespace velmora {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace velmora
