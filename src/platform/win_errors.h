// Windows' error codes as the errno values of the same meaning, so that a reason reads the same
// words on every system ("No such file or directory", "Permission denied").
#pragma once

namespace velmora {

// error: a GetLastError() code.
int ErrnoOfWindowsError(unsigned long error);

}  // namespace velmora
