/*
 * Checks and escapes text one UTF-8 character at a time. IsUtf8 and TerminalText both step through
 * the bytes with CharLength, so they agree on what is valid: a length of 0 ends the first, while
 * the second escapes one byte and goes on.
 */
#include "terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace velmora::cli {
namespace {

// The length of the UTF-8 character at text[at], or 0 when no valid one starts there.
std::size_t CharLength(std::string_view text, std::size_t at, char32_t* code = nullptr) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length;
  char32_t c;
  if (lead < 0x80) {
    if (code != nullptr) *code = lead;
    return 1;
  }
  // C0 and C1 could only begin overlong forms, so they are refused here and the check further down
  // needs no case for two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (byte(at + i) & 0x3Fu);
  }
  // Overlong forms, surrogates and what lies beyond Unicode.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  if (code != nullptr) *code = c;
  return length;
}

void PutByte(std::string& out, std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  out += text;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = CharLength(text, at, &c);
    if (length == 0) {
      // Only one byte is passed over, so what follows a broken lead is read afresh: E2 41 comes
      // out as \xe2A.
      PutByte(out, static_cast<std::uint8_t>(text[at++]));
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      PutByte(out, static_cast<std::uint8_t>(c));
    } else if (c >= 0x80 && c <= 0x9F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}

}  // namespace velmora::cli
