/*
 * Checks how DisplayText turns bytes that may be UTF-8, Windows-1251 or a mix of both into a
 * QString, comparing the result as UTF-8 with a table.
 */
#include "display_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct TextCase {
  const char* name;
  std::string bytes;
  const char* shown;  // UTF-8
};

TEST(DisplayText, Utf8StaysAndStrayBytesReadAsWindows1251) {
  // The fallback works byte by byte: the lone \xD0 reads as Р, and \xC0\xAF becomes two letters.
  const TextCase cases[] = {
      {"the window's own Russian words", "Файл: /tmp/a.lev", "Файл: /tmp/a.lev"},
      {"Windows-1251 letters", "\xCF\xF0\xE8\xEC\xE5\xF0", "Пример"},
      {"mixed: UTF-8 head, Windows-1251 tail", "Имя: \xC8\xEC\xFF", "Имя: Имя"},
      {"a cut-off UTF-8 sequence at the end", "ab\xD0", "abР"},
      {"an overlong encoding is no UTF-8", "\xC0\xAF", "АЇ"},
      {"ASCII", "level 1", "level 1"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayText(c.bytes).toStdString(), c.shown) << c.name;
}

}  // namespace
}  // namespace velmora
