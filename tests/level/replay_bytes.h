// Builds the bytes of replay files in code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "test_files.h"

namespace velmora {

// A version 120 replay: frame count, version, identifier, 4 unread bytes, then X and Y singles.
inline Bytes AcrossReplay(std::int32_t frames, std::int32_t id, const std::vector<float>& xs,
                          const std::vector<float>& ys) {
  Bytes b;
  b.I32(frames).I32(120).I32(id).Zeros(4);
  for (float x : xs) b.F32(x);
  for (float y : ys) b.F32(y);
  return b;
}

// A version 131 replay: the name field is written as given (up to 12 bytes), then padded.
inline Bytes ElmaReplay(std::int32_t frames, std::int32_t id, std::string_view name_field,
                        const std::vector<float>& xs, const std::vector<float>& ys) {
  Bytes b;
  b.I32(frames).I32(131).Zeros(8).I32(id);
  b.At(20, name_field).PadTo(36);
  for (float x : xs) b.F32(x);
  for (float y : ys) b.F32(y);
  return b;
}

}  // namespace velmora
