// Text for a person's terminal: a title or a path from a file may hold escape sequences, line
// breaks or bytes that are no UTF-8, which would move the cursor, recolour the screen or break
// the line. Every line for a person goes through here; the JSON report keeps the exact text.
#pragma once

#include <string>
#include <string_view>

namespace velmora::cli {

// Whether the bytes are UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The text with control characters shown escaped (\n, \r, \t, else \xNN; the C1 controls as
// \u0080 ... \u009f) and every byte that is no part of a UTF-8 character as \xNN. Other
// characters, Cyrillic among them, stay as they are.
std::string TerminalText(std::string_view text);

}  // namespace velmora::cli
