// A byte sink that hands each piece it is given to a function, for tests that look at how a
// writer streams its output.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/byte_sink.h"

namespace velmora::test {

template <class Function>
class PieceSink final : public ByteSink {
 public:
  explicit PieceSink(Function f) : f_(std::move(f)) {}
  void Write(const void* data, std::size_t size) override {
    f_(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  Function f_;
};

}  // namespace velmora::test
