/*
 * Reads text as a 32-bit signed integer in one left-to-right pass: leading spaces, an optional
 * sign, an optional hex prefix, then digits to the very end. Anything else, a trailing space
 * included, goes to ThrowConvertError, which the code relies on not to return. HexDigit marks a
 * non-digit with -1.
 */
#include "platform/str_to_int.h"

#include <cstddef>

#include "platform/errors.h"

namespace velmora {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::int32_t StrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;  // spaces only, not tabs

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }

  const std::size_t first_digit = i;
  if (hex) {
    std::uint32_t pattern = 0;
    for (; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      // Leading zeros count too, so a ninth digit fails whatever the value.
      if (digit < 0 || i - first_digit == 8) ThrowConvertError(text);
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    if (i == first_digit) ThrowConvertError(text);
    // The sign applies to the 32-bit pattern, wrapping as 32-bit arithmetic does ("-$80000000"
    // stays -2147483648).
    if (negative) pattern = 0u - pattern;
    // All 32 bits may be used, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(pattern);
  }

  // The magnitude may reach 2^31 for a negative number only.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') ThrowConvertError(text);
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after each digit keeps value small enough that the next multiplication by ten
    // cannot overflow 64 bits.
    if (value > limit) ThrowConvertError(text);
  }
  if (i == first_digit) ThrowConvertError(text);
  // Negated in 64 bits because 2147483648 does not fit a positive std::int32_t.
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                  : static_cast<std::int32_t>(value);
}

}  // namespace velmora
