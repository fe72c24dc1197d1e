#include <windows.h>

#include "temporary_files_parts.h"

namespace velmora::temporary_files_detail {

// The C runtime calls a signal handler on a thread of its own, where any call is allowed. A file
// still open for writing (shared for deletion) goes once the process has closed it.
void RemoveNamed(const PathChar* path) noexcept { (void)DeleteFileW(path); }

}  // namespace velmora::temporary_files_detail
