// The bytes a reader reads: a block of memory or an open file, read by seeking to an offset and
// copying a number of bytes. Reads are never checked by the callers: a read beyond the end
// delivers nothing and leaves its destination as it was; a read that straddles the end delivers
// the bytes that are there. Positions are 64-bit; a seek to a negative position fails and leaves
// the position where it was; a seek beyond the end is allowed. The source remembers where the
// first read came up short, so that a front end can say that a file was cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmora {

class ByteSource {
 public:
  // Over a block of memory that outlives the source; nothing is copied. `name` says in messages
  // what the bytes are (a file's path as UTF-8, for instance).
  ByteSource(const void* data, std::size_t size, std::string name = {});
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  const std::string& Name() const { return name_; }
  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return position_; }
  std::int64_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }

  void Seek(std::int64_t offset) {  // from the start
    if (offset >= 0) position_ = offset;
  }
  void SeekCurrent(std::int64_t delta);  // from the current position
  std::int64_t SeekEnd() {               // to the end; gives the size
    position_ = size_;
    return size_;
  }

  // Copies up to count bytes from the current position into destination and advances by as
  // many as were there. Returns the number of bytes delivered.
  std::size_t Read(void* destination, std::size_t count) {
    // Readers take a few bytes at a time, nearly always from the bytes at hand: that case stays
    // inline.
    const std::int64_t offset = position_ - window_start_;
    if (offset >= 0 && offset <= window_length_ &&
        count <= static_cast<std::uint64_t>(window_length_ - offset)) {
      if (count > 0) std::memcpy(destination, window_ + offset, count);
      position_ += static_cast<std::int64_t>(count);
      return count;
    }
    return ReadSlowly(destination, count);
  }

  // Little-endian fixed-size values; the destination keeps its value where the bytes end.
  template <typename T>
  void ReadValue(T& destination) {
    Read(&destination, sizeof(T));
  }

  // A value read into a fresh zero, so that where the bytes end the missing ones are zero.
  template <typename T>
  T ReadFresh() {
    T value{};
    Read(&value, sizeof(T));
    return value;
  }

  // Where the first read that delivered fewer bytes than it asked for began; -1 while every
  // read was whole.
  std::int64_t FirstShortRead() const { return first_short_read_; }

 protected:
  // For a source that brings its bytes in pieces: its size is known, no bytes are at hand yet.
  ByteSource(std::int64_t size, std::string name);

  // Makes bytes from `position` (below Size) on available through SetWindow. False when none
  // can be had. A block of memory has every byte at hand and never needs it.
  virtual bool Fetch(std::int64_t position);

  // The bytes [start, start + length) are at `data` until the next call.
  void SetWindow(const unsigned char* data, std::int64_t start, std::int64_t length);

 private:
  std::size_t ReadSlowly(void* destination, std::size_t count);

  std::string name_;
  std::int64_t size_;
  std::int64_t position_ = 0;
  const unsigned char* window_ = nullptr;
  std::int64_t window_start_ = 0;
  std::int64_t window_length_ = 0;
  std::int64_t first_short_read_ = -1;
};

// Where the bytes ended when a read ran past them (a file cut short: what the reader looked for
// beyond was not there); -1 when every read was whole.
inline std::int64_t CutShortAt(const ByteSource& source) {
  return source.FirstShortRead() >= 0 ? source.Size() : -1;
}

// A source that keeps its own copy of the bytes: data built in memory, a test's fixture.
class OwnedBytes final : public ByteSource {
 public:
  explicit OwnedBytes(std::string bytes, std::string name = {});

 private:
  std::string bytes_;
};

}  // namespace velmora
