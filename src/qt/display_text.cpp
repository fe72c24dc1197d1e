/*
 * Converts between the logic's byte strings and Qt strings. DisplayText walks the bytes from the
 * front, using Utf8SequenceLength to decide how to take each piece, and builds one UTF-8 string
 * for Qt. LogicPath goes the other way, for paths.
 */
#include "display_text.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <string>

#include "platform/cp1251.h"

namespace velmora {
namespace {

// Length of the valid UTF-8 sequence at the start of s, or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
  // s must not be empty: its first byte is read unchecked.
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // below 0x80, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

QString DisplayText(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t len = Utf8SequenceLength(bytes);
    if (len == 0) {
      // Only one byte is converted before trying again, so a valid sequence right after a stray
      // byte is still found.
      utf8 += Cp1251ToUtf8(bytes.substr(0, 1));
      bytes.remove_prefix(1);
    } else {
      utf8.append(bytes.substr(0, len));
      bytes.remove_prefix(len);
    }
  }
  return QString::fromStdString(utf8);
}

std::string LogicPath(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

}  // namespace velmora
