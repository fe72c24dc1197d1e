#include <windows.h>

#include "temporary_files_parts.h"

namespace velmora::temporary_files_detail {

// The C runtime calls a signal handler on a thread of its own, where any call is allowed. A file
// that the save still holds open (without FILE_SHARE_DELETE) is refused.
void RemoveNamed(const PathChar* path) noexcept { (void)DeleteFileW(path); }

}  // namespace velmora::temporary_files_detail
