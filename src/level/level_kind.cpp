#include "level/level_kind.h"

#include <cstdint>
#include <string>

namespace velmora {

LevelKind DetectLevelKind(ByteSource& file) {
  file.Seek(0);
  std::string text;
  for (int i = 0; i < 5; ++i) {
    unsigned char b = 0;  // a file shorter than five bytes leaves a zero, which is left out
    file.ReadValue(b);
    if (b > 0x20) text.push_back(static_cast<char>(b));
  }
  const std::int64_t size = file.SeekEnd();

  if (text == "POT06" && size >= 208) return LevelKind::Pot06;
  if (text == "@@^!@" && size >= 962) return LevelKind::Ats;
  if (text == "POT14" && size >= 962) return LevelKind::Pot14;
  if (text.empty() && size >= 10201) return LevelKind::Grid;
  return LevelKind::NotRecognised;
}

}  // namespace velmora
