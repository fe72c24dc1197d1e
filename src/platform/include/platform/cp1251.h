// Windows-1251 (Cyrillic) text to UTF-8. Level titles and the window's texts are stored as
// single bytes in this code page; everything shown or printed is UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The Unicode code point of one Windows-1251 byte. Bytes below 0x80 are ASCII and map to
// themselves. 0x98 has no character in the code page and maps to U+FFFD, the replacement
// character (Windows passes it through as the C1 control U+0098, which a terminal may act on).
char32_t Cp1251ToCodePoint(std::uint8_t byte);

// Every byte converted, in order; the result is valid UTF-8 whatever the input.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace velmora
