// A file opened for reading only and with no sharing: while one is open, this program cannot
// open the same file again (the replay reader relies on it). Reads are never checked by the
// callers: a read beyond the end delivers nothing and leaves its destination as it was; a read
// that straddles the end delivers the bytes that are there. Positions are 64-bit; a seek to a
// negative position fails and leaves the position where it was; a seek beyond the end is allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace velmora {

class NonSharedFile {
 public:
  // Null when the file cannot be opened: missing, not a regular file, unreadable, or already
  // held open by this program.
  static std::unique_ptr<NonSharedFile> Open(const std::filesystem::path& path);

  NonSharedFile(const NonSharedFile&) = delete;
  NonSharedFile& operator=(const NonSharedFile&) = delete;
  ~NonSharedFile();

  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return position_; }
  std::int64_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }

  void Seek(std::int64_t offset);         // from the start
  void SeekCurrent(std::int64_t delta);   // from the current position
  std::int64_t SeekEnd();                 // to the end; gives the size

  // Copies up to count bytes from the current position into destination and advances by as
  // many as were there. Returns the number of bytes delivered.
  std::size_t Read(void* destination, std::size_t count);

  // Little-endian fixed-size values; the destination keeps its value where the file ends.
  template <typename T>
  void ReadValue(T& destination) {
    Read(&destination, sizeof(T));
  }

  // A value read into a fresh zero, so that where the file ends the missing bytes are zero.
  template <typename T>
  T ReadFresh() {
    T value{};
    Read(&value, sizeof(T));
    return value;
  }

 private:
  NonSharedFile(std::FILE* handle, std::filesystem::path path, std::int64_t size);
  bool Fill();

  std::FILE* handle_;
  std::filesystem::path path_;
  std::int64_t size_;
  std::int64_t position_ = 0;
  // The bytes [buffer_start_, buffer_start_ + buffer_.size()) of the file.
  std::vector<unsigned char> buffer_;
  std::int64_t buffer_start_ = 0;
  std::size_t buffer_length_ = 0;
};

}  // namespace velmora
