// Opening a file as a byte source, read-only. Whether a file may be opened while it is open
// elsewhere is the opener's rule: the readers take whatever source they are given, so a front end
// chooses its rule by the opener it passes on.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/byte_source.h"
#include "platform/errors.h"

namespace velmora {

class FileOpener {
 public:
  virtual ~FileOpener() = default;

  // A source over the regular file at `path`, named by the path as UTF-8, which holds the file
  // open until it is destroyed. Null when the file cannot be opened; then `reason`, if given,
  // holds why, in the system's words ("No such file or directory", "Permission denied", "Is a
  // directory").
  virtual std::unique_ptr<ByteSource> Open(const std::filesystem::path& path,
                                           std::string* reason = nullptr) const = 0;
};

// Opens a file as often as asked, also while other sources hold it open: many levels and replays
// can be read at once, the same level for two replays among them.
class SharedFileOpener final : public FileOpener {
 public:
  std::unique_ptr<ByteSource> Open(const std::filesystem::path& path,
                                   std::string* reason = nullptr) const override;
};

// Opens a file only when nobody holds it open, and keeps everybody else out while its source
// lives. Against this program's own non-shared sources always, whichever opener made them (a
// replay held open cannot be chosen as its own level), and against other programs as far as the
// system lets: on Windows the handle denies sharing, elsewhere an exclusive advisory lock keeps
// out every program that locks what it opens (another window of this one among them). On a file
// system without locks the file opens all the same.
class NonSharedFileOpener final : public FileOpener {
 public:
  std::unique_ptr<ByteSource> Open(const std::filesystem::path& path,
                                   std::string* reason = nullptr) const override;
};

// The shared opener, for front ends that need no rule of their own.
const FileOpener& SharedFiles();

// Opens as `opener` does. When the file cannot be opened, gives null and makes `refused` the
// CannotOpen error, named by the path, with the system's reason.
std::unique_ptr<ByteSource> OpenOrRefuse(const FileOpener& opener,
                                         const std::filesystem::path& path,
                                         std::optional<Error>& refused);

}  // namespace velmora
