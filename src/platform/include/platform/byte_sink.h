// Where an encoder puts the bytes of a file it makes: a file being saved, standard output, or
// memory. An encoder writes in pieces of any size and knows nothing of where they go.
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes every byte, or throws the error that ends the save.
  virtual void Write(const void* data, std::size_t size) = 0;
};

// The bytes kept in memory, for a front end that hands them on without a file (and for tests).
class MemorySink final : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override {
    bytes_.append(static_cast<const char*>(data), size);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace velmora
