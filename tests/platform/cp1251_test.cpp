/*
 * Checks the conversion of Windows-1251 bytes to UTF-8 in two ways. Chosen bytes, the letter
 * range, ASCII and a mixed title are compared with text written out by hand. The 256 single bytes
 * also go through a strict decoder kept here, so the output is judged apart from the converter,
 * and the result must agree with Cp1251ToCodePoint.
 */
#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

// Decodes UTF-8 strictly (shortest form, no surrogates); false on any fault.
bool DecodeUtf8(const std::string& s, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A stray
    // continuation byte such as 0x80 matches none and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The mask drops the length bits: for 0xD0 0x90, 0xD0 & 0x1F is 0x10, and the loop makes it
    // 0x410.
    char32_t cp = len == 1 ? b : static_cast<char32_t>(b & (0x7F >> len));
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum for each length refuses overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return true;
}

struct ByteCase {
  unsigned char byte;
  const char* utf8;
};

TEST(Cp1251, SingleBytesGiveTheirCharacters) {
  const ByteCase cases[] = {
      {0xC0, "А"},      {0xDF, "Я"},      {0xE0, "а"}, {0xFF, "я"}, {0xA8, "Ё"},
      {0xB8, "ё"},      {0x88, "€"},      {0x80, "Ђ"}, {0x99, "™"}, {0xB9, "№"},
      {0xA5, "Ґ"},      {0xB4, "ґ"},      {0xB2, "І"}, {0xB3, "і"}, {0xAB, "«"},
      {0xBB, "»"},      {0x96, "–"},      {0x97, "—"}, {0x85, "…"}, {0xA0, "\u00A0"},
      {0xAD, "\u00AD"}, {0x98, "\uFFFD"}, {'A', "A"},  {'z', "z"},  {0x7F, "\x7F"},
  };
  for (const auto& c : cases) {
    const std::string in(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1251ToUtf8(in), c.utf8) << "byte 0x" << std::hex << int{c.byte};
  }
}

TEST(Cp1251, LettersFormTheRussianAlphabetInOrder) {
  std::string bytes;
  for (int b = 0xC0; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp1251ToUtf8(bytes),
            "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
            "абвгдежзийклмнопрстуфхцчшщъыьэюя");
}

TEST(Cp1251, AsciiIsUnchanged) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  EXPECT_EQ(Cp1251ToUtf8(ascii), ascii);
}

TEST(Cp1251, EveryByteGivesOneValidCharacterAndNoTwoShareOne) {
  std::set<char32_t> seen;
  // An int counter can pass 255 and end the loop; an unsigned char would wrap to 0.
  for (int b = 0; b < 256; ++b) {
    const std::string out = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
    std::u32string cps;
    ASSERT_TRUE(DecodeUtf8(out, cps)) << "byte " << b;
    ASSERT_EQ(cps.size(), 1u) << "byte " << b;
    EXPECT_EQ(cps[0], Cp1251ToCodePoint(static_cast<std::uint8_t>(b))) << "byte " << b;
    // No byte may become a C1 control: a terminal printing a title would act on it.
    EXPECT_FALSE(cps[0] >= 0x80 && cps[0] < 0xA0) << "byte " << b;
    EXPECT_TRUE(seen.insert(cps[0]).second) << "byte " << b << " repeats a character";
  }
}

TEST(Cp1251, MixedTitleConvertsEachByteInPlace) {
  // "Уровень 1" followed by a Latin word and the undefined byte.
  const std::string in = "\xD3\xF0\xEE\xE2\xE5\xED\xFC 1 Ok\x98!";
  EXPECT_EQ(Cp1251ToUtf8(in), "Уровень 1 Ok\uFFFD!");
  EXPECT_EQ(Cp1251ToUtf8(""), "");
}

}  // namespace
}  // namespace velmora
