// Errors that say where they happened. A step of a read runs through Located: an error that ends
// it is given the source's name and, while the bytes are being read, the offset reading stood
// at. Memory that cannot be had becomes the OutOfMemory error, located the same way.
#pragma once

#include <new>
#include <stdexcept>

#include "platform/byte_source.h"
#include "platform/errors.h"

namespace velmora {

enum class Stage {
  Reading,  // the bytes are being read: the offset counts
  After,    // work on what was read: the source's name alone
};

template <typename Step>
decltype(auto) Located(ByteSource& source, Stage stage, Step&& step) {
  const auto locate = [&](Error& e) {
    e.Locate(source.Name(), stage == Stage::Reading ? source.Position() : -1);
  };
  try {
    return step();
  } catch (Error& e) {
    locate(e);
    throw;
  } catch (const std::bad_alloc&) {
    Error e(ErrorKind::OutOfMemory, kOutOfMemoryText);
    locate(e);
    throw e;
  } catch (const std::length_error&) {
    // An array asked for more elements than it can ever hold.
    Error e(ErrorKind::OutOfMemory, kOutOfMemoryText);
    locate(e);
    throw e;
  }
}

}  // namespace velmora
