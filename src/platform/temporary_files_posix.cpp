/*
 * Deletes a temporary file by its path.
 */
#include <unistd.h>

#include "temporary_files_parts.h"

namespace velmora::temporary_files_detail {

// unlink removes the name even while a descriptor is still open.
void RemoveNamed(const PathChar* path) noexcept { (void)::unlink(path); }

}  // namespace velmora::temporary_files_detail
