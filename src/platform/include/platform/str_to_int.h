// Text to a signed 32-bit integer, in exactly the forms the run-time library accepts: spaces
// ahead of the number, an optional "+" or "-", then decimal digits whose value lies in the signed
// 32-bit range, or a hexadecimal number of one to eight digits introduced by "$", "x", "X", "0x"
// or "0X" and taken as a 32-bit pattern. Nothing may follow the last digit. Any other text is the
// conversion error naming it.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

std::int32_t StrToInt(std::string_view text);

// The value of one hexadecimal digit (either case), -1 for any other character.
int HexDigit(char c);

}  // namespace velmora
