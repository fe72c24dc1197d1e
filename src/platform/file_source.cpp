/*
 * Opens regular files as ByteSources that hold one piece of the file in memory at a time. Both
 * openers go through OpenFile and differ only in the sharing they ask for; it checks the file
 * type, opens the handle, measures the size and hands the handle to a FileSource. Reads then run
 * in the base class, which calls Fetch when it needs another piece. Failures come back as null
 * with a reason in words.
 */
#include "platform/file_source.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "file_handle.h"
#include "platform/path_text.h"

namespace velmora {
namespace {

// The piece of the file at hand at a time: readers move forward through a level in small steps,
// so a large piece is refilled seldom and a small file is read in one go.
constexpr std::int64_t kPieceBytes = 1 << 20;

// Kept between 1 byte and 1 MiB: an empty file gets 1, a file of 5,000 bytes gets 5,000, and one
// of 3 MiB gets 1 MiB.
std::size_t PieceBytesFor(std::int64_t size) {
  return static_cast<std::size_t>(size < 1 ? 1 : size < kPieceBytes ? size : kPieceBytes);
}

std::string SystemWords(int error) { return std::generic_category().message(error); }

void Tell(std::string* reason, std::string words) {
  if (reason != nullptr) *reason = std::move(words);
}

// Owns the handle and closes it when destroyed. piece_bytes_ must stay declared before piece_,
// because members are initialised in that order and the array's size is taken from it.
class FileSource final : public ByteSource {
 public:
  FileSource(std::FILE* handle, std::int64_t size, std::string name)
      : ByteSource(size, std::move(name)),
        handle_(handle),
        piece_bytes_(PieceBytesFor(size)),
        piece_(new unsigned char[piece_bytes_]) {}
  ~FileSource() override { std::fclose(handle_); }

 private:
  // The new window starts exactly at the wanted position, and its length is what was really read,
  // so a piece cut short by the end of the file exposes no leftover bytes.
  bool Fetch(std::int64_t position) override {
    if (!SeekHandle(handle_, position, SEEK_SET)) return false;
    const std::size_t got = std::fread(piece_.get(), 1, piece_bytes_, handle_);
    if (got == 0) return false;
    SetWindow(piece_.get(), position, static_cast<std::int64_t>(got));
    return true;
  }

  std::FILE* handle_;
  std::size_t piece_bytes_;
  std::unique_ptr<unsigned char[]> piece_;
};

std::unique_ptr<ByteSource> OpenFile(const std::filesystem::path& path, Sharing sharing,
                                     std::string* reason) {
  // Only a regular file is read: a folder would read as nothing, and a pipe or a device could
  // block or never end.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file is caught whether or not the library also sets ec for it; without one, ENOENT
  // supplies the words.
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    Tell(reason, ec ? ec.message() : SystemWords(ENOENT));
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    Tell(reason, SystemWords(EISDIR));
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(status)) {
    Tell(reason, "Not a regular file");
    return nullptr;
  }

  std::string refused;
  std::FILE* handle = OpenForReading(path, sharing, refused);
  if (handle == nullptr) {
    Tell(reason, std::move(refused));
    return nullptr;
  }
  // Cleared so that an older error is not reported as the cause; if the failure sets none, EIO
  // stands in. The handle is left at the end, and Fetch seeks before it reads.
  errno = 0;
  const std::int64_t size = SeekHandle(handle, 0, SEEK_END) ? TellHandle(handle) : -1;
  if (size < 0) {
    const int error = errno != 0 ? errno : EIO;
    std::fclose(handle);
    Tell(reason, SystemWords(error));
    return nullptr;
  }
  return std::make_unique<FileSource>(handle, size, Utf8OfPath(path));
}

}  // namespace

std::unique_ptr<ByteSource> SharedFileOpener::Open(const std::filesystem::path& path,
                                                   std::string* reason) const {
  return OpenFile(path, Sharing::Shared, reason);
}

std::unique_ptr<ByteSource> NonSharedFileOpener::Open(const std::filesystem::path& path,
                                                      std::string* reason) const {
  return OpenFile(path, Sharing::Denied, reason);
}

// Created at the first call and kept until the program ends, so callers may hold on to the
// reference.
const FileOpener& SharedFiles() {
  static const SharedFileOpener opener;
  return opener;
}

// On failure returns null and puts a CannotOpen error into refused, leaving the caller to decide
// whether to throw it. On success refused is not touched, so an error already in it remains.
std::unique_ptr<ByteSource> OpenOrRefuse(const FileOpener& opener,
                                         const std::filesystem::path& path,
                                         std::optional<Error>& refused) {
  std::string reason;
  auto source = opener.Open(path, &reason);
  if (!source) refused = CannotOpenError(Utf8OfPath(path), reason);
  return source;
}

}  // namespace velmora
