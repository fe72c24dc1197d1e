/*
 * Reads a file through a buffer and refuses to open one that this program already holds open
 * through this class. Open checks and extends a list of open paths under a mutex, and the
 * destructor takes the path off again. Seeks merely move a logical position; the handle is moved
 * when Read needs bytes the buffer lacks. The size is taken once at opening and bounds the reads
 * from then on.
 */
#include "platform/file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <system_error>

static_assert(std::endian::native == std::endian::little,
              "the file layouts are little-endian and are read by plain copies");

namespace velmora {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// The files this program holds open, so that none is opened twice.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::filesystem::path>& OpenPaths() {
  static std::vector<std::filesystem::path> paths;
  return paths;
}

// Compares the files themselves, so another spelling of the path or a link to the same file is
// found too. A pair that cannot be compared counts as different. The caller must hold
// RegistryMutex.
bool HeldOpen(const std::filesystem::path& path) {
  for (const auto& open : OpenPaths()) {
    std::error_code ec;
    if (std::filesystem::equivalent(open, path, ec) && !ec) return true;
  }
  return false;
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

bool SeekHandle(std::FILE* handle, std::int64_t offset) {
#ifdef _WIN32
  return _fseeki64(handle, offset, SEEK_SET) == 0;
#else
  return fseeko(handle, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Leaves the handle at the end of the file, which does no harm because the reads here seek first.
// Returns -1 on failure.
std::int64_t HandleSize(std::FILE* handle) {
#ifdef _WIN32
  if (_fseeki64(handle, 0, SEEK_END) != 0) return -1;
  return _ftelli64(handle);
#else
  if (fseeko(handle, 0, SEEK_END) != 0) return -1;
  return static_cast<std::int64_t>(ftello(handle));
#endif
}

}  // namespace

std::unique_ptr<NonSharedFile> NonSharedFile::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || ec) return nullptr;
  // Held from the check until the path is listed, so two threads cannot both find the same file
  // free and open it.
  std::lock_guard lock(RegistryMutex());
  if (HeldOpen(path)) return nullptr;
  std::FILE* handle = OpenForReading(path);
  if (handle == nullptr) return nullptr;
  const std::int64_t size = HandleSize(handle);
  if (size < 0) {
    std::fclose(handle);
    return nullptr;
  }
  OpenPaths().push_back(path);
  return std::unique_ptr<NonSharedFile>(new NonSharedFile(handle, path, size));
}

NonSharedFile::NonSharedFile(std::FILE* handle, std::filesystem::path path, std::int64_t size)
    : handle_(handle), path_(std::move(path)), size_(size) {}

NonSharedFile::~NonSharedFile() {
  // Closed before the path leaves the list, so the file does not count as free while this handle
  // is still open.
  std::fclose(handle_);
  std::lock_guard lock(RegistryMutex());
  auto& paths = OpenPaths();
  auto it = std::find(paths.begin(), paths.end(), path_);
  if (it != paths.end()) paths.erase(it);
}

// A negative offset leaves the position as it was. One beyond the end is accepted, and Read then
// delivers nothing.
void NonSharedFile::Seek(std::int64_t offset) {
  if (offset >= 0) position_ = offset;
}

void NonSharedFile::SeekCurrent(std::int64_t delta) {
  // Positions stay far below 2^62, so the sum cannot overflow unless delta is absurd.
  if (delta > 0 && position_ > INT64_MAX - delta) return;
  Seek(position_ + delta);
}

std::int64_t NonSharedFile::SeekEnd() {
  position_ = size_;
  return size_;
}

// Starts the buffer exactly at the position. The length is cleared first, so after a failed seek
// the buffer covers nothing and stale bytes cannot be served. The memory is allocated at the first
// fill.
bool NonSharedFile::Fill() {
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  buffer_start_ = position_;
  buffer_length_ = 0;
  if (!SeekHandle(handle_, position_)) return false;
  buffer_length_ = std::fread(buffer_.data(), 1, buffer_.size(), handle_);
  return buffer_length_ > 0;
}

// Returns fewer bytes than asked at the end of the file or on a failed read. With 1,000 bytes left
// in the buffer, a read of 300,000 copies those first; the remaining 299,000 exceed the buffer's
// 262,144 and go straight to the destination.
std::size_t NonSharedFile::Read(void* destination, std::size_t count) {
  auto* out = static_cast<unsigned char*>(destination);
  std::size_t delivered = 0;
  while (delivered < count && position_ < size_) {
    const bool in_buffer = position_ >= buffer_start_ &&
                           position_ < buffer_start_ + static_cast<std::int64_t>(buffer_length_);
    if (!in_buffer) {
      const std::size_t wanted = count - delivered;
      // A large read past the buffer goes straight to the destination.
      if (wanted >= kBufferSize) {
        if (!SeekHandle(handle_, position_)) break;
        const std::size_t got = std::fread(out + delivered, 1, wanted, handle_);
        if (got == 0) break;
        delivered += got;
        position_ += static_cast<std::int64_t>(got);
        // The buffer is left untouched here and still describes its own stretch, so a later seek
        // back into it needs no new read.
        continue;
      }
      if (!Fill()) break;
    }
    const std::size_t offset = static_cast<std::size_t>(position_ - buffer_start_);
    const std::size_t take = std::min(count - delivered, buffer_length_ - offset);
    std::memcpy(out + delivered, buffer_.data() + offset, take);
    delivered += take;
    position_ += static_cast<std::int64_t>(take);
  }
  return delivered;
}

}  // namespace velmora
