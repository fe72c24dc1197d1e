// The temporary files of the saves in progress, for the one who must remove them when the
// process ends by a signal, where no save's own clean-up runs.
#pragma once

#include <filesystem>

namespace velmora {

namespace temporary_files_detail {
struct Slot;
}

// While one lives, its path is among those RemoveTemporaryFiles removes: made before the file
// is created, ended once the file is renamed into place or removed. A path too long for the
// system to create is not held.
class TemporaryFileMark {
 public:
  explicit TemporaryFileMark(const std::filesystem::path& path);
  ~TemporaryFileMark();
  TemporaryFileMark(const TemporaryFileMark&) = delete;
  TemporaryFileMark& operator=(const TemporaryFileMark&) = delete;

 private:
  temporary_files_detail::Slot* slot_;
};

// Removes the file of every mark alive now. Safe in a signal handler, on any thread: it
// allocates nothing, takes no lock and calls only unlink(2). The marks it met stay taken, for
// the process is ending. On Windows a file still open goes once the process has closed it.
void RemoveTemporaryFiles() noexcept;

}  // namespace velmora
