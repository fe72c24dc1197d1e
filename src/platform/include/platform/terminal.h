// Whether a standard stream is a terminal: a map is not written onto one, and a progress line
// is shown only there.
#pragma once

namespace velmora {

// fd: 0, 1 or 2.
bool IsTerminal(int fd);

}  // namespace velmora
