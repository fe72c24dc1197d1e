// The option grammar: each option's text to its value, or to its refusal in the words every
// front end shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "request/option_grammar.h"

namespace velmora::request {
namespace {

// Feeds option texts to ReadOption, which returns a variant: an OptionValue holding the type that
// belongs to the option, or an OptionRefusal that Describe puts into words. Refused is one row of
// the refusal table, pairing an option and a text with the exact English sentence. The remaining
// tests cover accepted texts, the order of the rule table and the Russian sentences.
struct Refused {
  Option Name;
  const char* Text;
  const char* English;
};

TEST(OptionGrammar, ARefusalNamesTheOptionTheTextAndTheRange) {
  // 18446744073709551617 is 2^64 + 1, which would pass as 1 if it wrapped, and 9223372036854775808
  // is one above INT64_MAX. The pixel limit takes decimal digits only, so a sign, a leading space,
  // a hexadecimal prefix or an empty text is "not a decimal number". The sizes have three
  // refusals: a decimal beyond 32 bits is out of range, as -2147483649 is; a text that does not
  // parse is no valid integer, and so is $123456789 with its nine hexadecimal digits; 0 and -3
  // parse but are below 1.
  const Refused cases[] = {
      {Option::MaxPixels, "18446744073709551617",
       "Invalid max-pixels: 18446744073709551617 is out of range (1 to 9223372036854775807)"},
      {Option::MaxPixels, "9223372036854775808",
       "Invalid max-pixels: 9223372036854775808 is out of range (1 to 9223372036854775807)"},
      {Option::MaxPixels, "0", "Invalid max-pixels: 0 is out of range (1 to 9223372036854775807)"},
      {Option::MaxPixels, "0x10",
       "Invalid max-pixels: 0x10 is not a decimal number (1 to 9223372036854775807)"},
      {Option::MaxPixels, "-5",
       "Invalid max-pixels: -5 is not a decimal number (1 to 9223372036854775807)"},
      {Option::MaxPixels, "",
       "Invalid max-pixels:  is not a decimal number (1 to 9223372036854775807)"},
      {Option::MaxPixels, " 16",
       "Invalid max-pixels:  16 is not a decimal number (1 to 9223372036854775807)"},
      {Option::Width, "99999999999",
       "Invalid width: 99999999999 is out of range (1 to 2147483647)"},
      {Option::Height, "-2147483649",
       "Invalid height: -2147483649 is out of range (1 to 2147483647)"},
      {Option::Size, "2147483648", "Invalid size: 2147483648 is out of range (1 to 2147483647)"},
      {Option::Width, "12a", "Invalid width: '12a' is not a valid integer value"},
      {Option::Width, "$123456789", "Invalid width: '$123456789' is not a valid integer value"},
      {Option::Height, "0", "Invalid height: 0 (at least 1)"},
      {Option::Size, "-3", "Invalid size: -3 (at least 1)"},
      {Option::Scale, "abc", "Invalid scale: abc (a number from 0)"},
      {Option::Scale, "-1", "Invalid scale: -1 (a number from 0)"},
      {Option::Scale, "inf", "Invalid scale: inf (a number from 0)"},
      {Option::TimeLimit, "0", "Invalid time limit: 0 (seconds, a number above 0)"},
      {Option::TimeLimit, "nan", "Invalid time limit: nan (seconds, a number above 0)"},
      {Option::Colors, "#FFFFFF,#D40800",
       "Invalid colors: #FFFFFF,#D40800 (six #RRGGBB, comma-separated)"},
      {Option::Riders, "First", "Invalid riders: First (first or all)"},
      {Option::Riders, "2", "Invalid riders: 2 (first or all)"},
      {Option::Riders, "", "Invalid riders:  (first or all)"},
      {Option::RiderColors, "", "Invalid rider colors:  (one or two #RRGGBB, comma-separated)"},
      {Option::RiderColors, "#FFFFFF,",
       "Invalid rider colors: #FFFFFF, (one or two #RRGGBB, comma-separated)"},
      {Option::RiderColors, "#FFFFFF,#000000,#111111",
       "Invalid rider colors: #FFFFFF,#000000,#111111 (one or two #RRGGBB, comma-separated)"},
      {Option::RiderColors, "FFFFFF",
       "Invalid rider colors: FFFFFF (one or two #RRGGBB, "
       "comma-separated)"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto read = ReadOption(c.Name, c.Text);
    // std::get below throws on the wrong alternative, so the test stops here if a text was
    // accepted after all.
    ASSERT_TRUE(std::holds_alternative<OptionRefusal>(read));
    EXPECT_EQ(Describe(std::get<OptionRefusal>(read), Language::English), c.English);
  }
}

TEST(OptionGrammar, AcceptedTextsGiveTheirValues) {
  // Both std::get calls throw when the text was refused or the value has another type, so each use
  // also checks that the option was accepted and yields an int64.
  const auto integer = [](Option o, const char* text) {
    return std::get<std::int64_t>(std::get<OptionValue>(ReadOption(o, text)));
  };
  const auto real = [](Option o, const char* text) {
    return std::get<double>(std::get<OptionValue>(ReadOption(o, text)));
  };
  EXPECT_EQ(integer(Option::MaxPixels, "9223372036854775807"), INT64_MAX);
  EXPECT_EQ(integer(Option::MaxPixels, "16"), 16);
  // The size fields take what the window's StrToInt takes: spaces ahead, a sign, hexadecimal.
  EXPECT_EQ(integer(Option::Width, "2147483647"), 2147483647);
  EXPECT_EQ(integer(Option::Width, " +300"), 300);
  EXPECT_EQ(integer(Option::Height, "$10"), 16);
  EXPECT_EQ(integer(Option::Size, "0x20"), 32);
  // Zero is a valid scale, whereas the time limit has to be above 0; fractions and exponents such
  // as 1e-3 are read for it.
  EXPECT_EQ(real(Option::Scale, "0"), 0.0);
  EXPECT_EQ(real(Option::Scale, "30"), 30.0);
  EXPECT_EQ(real(Option::TimeLimit, "1e-3"), 1e-3);
  // Hexadecimal digits are read in either case and written back in capitals, so 0000fF returns as
  // 0000FF; six distinct colors also show that their order is kept.
  const auto colors = ReadOption(Option::Colors, "#000001,#000002,#000003,#000004,#000005,#0000fF");
  EXPECT_EQ(FormatColorList(std::get<MapColors>(std::get<OptionValue>(colors))),
            "#000001,#000002,#000003,#000004,#000005,#0000FF");
  const auto riders = [](const char* text) {
    return std::get<RidersDrawn>(std::get<OptionValue>(ReadOption(Option::Riders, text)));
  };
  EXPECT_EQ(riders("first"), RidersDrawn::First);
  EXPECT_EQ(riders("all"), RidersDrawn::All);
  const auto pair = [](const char* text) {
    return std::get<RiderColors>(std::get<OptionValue>(ReadOption(Option::RiderColors, text)));
  };
  // A single color leaves the second one empty instead of repeating the first. The parentheses
  // around the braces are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside them.
  EXPECT_EQ(pair("#102030"), (RiderColors{MakeColor(0x10, 0x20, 0x30), std::nullopt}));
  EXPECT_EQ(pair("#102030,#aBcDeF"),
            (RiderColors{MakeColor(0x10, 0x20, 0x30), MakeColor(0xAB, 0xCD, 0xEF)}));
}

TEST(OptionGrammar, TheTableHoldsEveryOptionInItsOrder) {
  const auto rules = OptionRules();
  ASSERT_EQ(rules.size(), 9u);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    // The number of an option is its index in the table, so a rule inserted or moved without the
    // same change in the enumeration fails here.
    EXPECT_EQ(static_cast<std::size_t>(rules[i].Name), i);
    // Addresses are compared, not contents: RuleOf has to return the table's own entry and not a
    // copy.
    EXPECT_EQ(&RuleOf(rules[i].Name), &rules[i]);
  }
}

TEST(OptionGrammar, TheRussianRefusalSaysTheSameInRussian) {
  // Like the helpers above, this throws if the text is accepted, so a missing refusal cannot pass.
  const auto refusal = [](Option o, const char* text) {
    return Describe(std::get<OptionRefusal>(ReadOption(o, text)), Language::Russian);
  };
  EXPECT_EQ(refusal(Option::Width, "99999999999"),
            "Неверное значение ширины: 99999999999 вне допустимого диапазона (от 1 до 2147483647)");
  EXPECT_EQ(refusal(Option::Scale, "x"), "Неверное значение масштаба: x (число от 0)");
  EXPECT_EQ(refusal(Option::MaxPixels, "0x10"),
            "Неверное значение предела пикселей: 0x10 — не десятичное число (от 1 до "
            "9223372036854775807)");
  // The words first and all stay untranslated, since they are what has to be typed.
  EXPECT_EQ(refusal(Option::Riders, "two"), "Неверное значение гонщиков: two (first или all)");
  EXPECT_EQ(refusal(Option::RiderColors, "#12"),
            "Неверное значение цветов гонщиков: #12 (один или два цвета #RRGGBB через запятую)");
}

}  // namespace
}  // namespace velmora::request
