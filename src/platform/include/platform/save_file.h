// Saving a file so that a failed save loses nothing and a save never replaces what it should
// write into.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/byte_sink.h"

namespace velmora {

// Gives the file's bytes to the sink it is handed; an error it throws ends the save.
using WriteBytes = std::function<void(ByteSink&)>;

// Saves the bytes that write gives at path, by what is there:
// - nothing yet, or a regular file: the bytes go to a new file beside it, which is then renamed
//   over it, so a failed save leaves the old file as it was and nothing beside it. The new file
//   keeps the permission bits of the file it replaces; a file that was not there gets the
//   default ones. A regular file this process may not write is not replaced.
// - a symbolic link, or a chain of them: followed; its final target is saved as above (a
//   dangling link's target is created), and every link stays as it was.
// - a device, a FIFO or anything else that is neither a regular file nor a directory: the
//   bytes are written straight into it (it cannot be replaced, and it is not). So is what a
//   link of the kernel's to an open descriptor stands for (/dev/stdout into a pipe), whose
//   text names no file: the path is opened as given.
// - a directory: an error.
// Failure: the FileCreate error with the path and the system's reason.
void SaveFile(const std::filesystem::path& path, const WriteBytes& write);

// Writes the bytes that write gives into standard output, unchanged (binary). A write error
// (a full disk) is the FileCreate error naming "standard output"; a pipe whose reader has gone
// ends the process, as it does any program in a pipeline.
void WriteStandardOutput(const WriteBytes& write);

}  // namespace velmora
