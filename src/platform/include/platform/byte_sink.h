// Where an encoder puts the bytes of a file it makes: a file being saved, standard output, or
// memory. An encoder writes in pieces of any size and knows nothing of where they go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes every byte, or throws the error that ends the save.
  virtual void Write(const void* data, std::size_t size) = 0;
  // A hint before the first write from an encoder that knows it: the whole file will be this
  // many bytes, so a sink may make room for them at once.
  virtual void Reserve(std::uint64_t total_bytes) { (void)total_bytes; }
};

// The bytes kept in memory, for a front end that hands them on without a file (and for tests).
class MemorySink final : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
  }
  void Reserve(std::uint64_t total_bytes) override {
    if (total_bytes <= bytes_.max_size()) bytes_.reserve(static_cast<std::size_t>(total_bytes));
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace velmora
