// Lower-casing of the ASCII letters A to Z alone, as the run-time library does it for file names
// and extensions: every other byte, Windows-1251 and UTF-8 letters among them, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

}  // namespace velmora
